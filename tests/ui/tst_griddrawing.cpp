// Cell drawing and hints on the real main window: rows rendered under the
// popup colour options and checked at their pixels (text colour, background,
// bold, the text offsets), the selected cell and the bold headings, the popup
// option items, and the mouse moving over cells, headings and the comment
// column (hint text, tooltip, popup menu offered or not, its list commands and
// its tag), also while a pass keeps the file entries busy.
#include "ui/models/filegridmodel.h"
#include "ui/frmrecurdir.h"
#include "ui/gridcelldelegate.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QHeaderView>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

namespace {

const QString Resizeable = QStringLiteral("all columns are resizeable");

std::unique_ptr<TFileEntry> Entry(const char* name, TFileStatus status, int32_t duplicateFlags, bool examined)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = "/pics";
    entry->Name = name;
    entry->Size = 1234;
    entry->Status = status;
    entry->DuplicateFlags = duplicateFlags;
    if (examined) {
        auto header = std::make_unique<TJFIFHeader>();
        header->FStatus = jsHeaderOK;
        header->FDensityUnits = 1;
        header->FXDensity = 72;
        header->FYDensity = 72;
        entry->Header = std::move(header);
    }
    return entry;
}

// Grid rows (1-based, in list order): 1 A verified, 2 B unlisted and not
// examined, 3 C size differs, 4 D verified duplicate, 5 E check differs and
// duplicate.
void FillFiles(TFrmRecurDir& window)
{
    window.FFileList.push_back(Entry("A.JPG", fsVerified, 0, true));
    window.FFileList.push_back(Entry("B.JPG", fsUnlisted, 0, false));
    window.FFileList.push_back(Entry("C.JPG", fsSizeDiffers, 0, true));
    window.FFileList.push_back(Entry("D.JPG", fsVerified, dfSize, true));
    window.FFileList.push_back(Entry("E.JPG", fsCheckDiffers, dfSize, true));
    window.FFileList[2]->Description = "comment of C";
    QVERIFY(window.RefreshGrid());
}

QColor Named(const QString& name, const QTableView& grid)
{
    if (name == "base")
        return grid.viewport()->palette().color(QPalette::Base);
    static const QHash<QString, QColor> colours{
        {"green", QColor(0, 128, 0)}, {"lime", QColor(0, 255, 0)},   {"red", QColor(255, 0, 0)},
        {"yellow", QColor(255, 255, 0)}, {"none", QColor()},
    };
    return colours.value(name);
}

struct TCellPixels {
    QColor Background;  // at the right end of the cell, where no text reaches
    QRect Ink;          // pixels that differ from the background
    int InkCount = 0;
    QHash<QRgb, int> InkColours;
};

TCellPixels CellPixels(const QImage& image, const QRect& cell)
{
    TCellPixels pixels;
    pixels.Background = image.pixelColor(cell.right() - 1, cell.bottom() - 1);
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != pixels.Background.rgb()) {
                pixels.Ink |= QRect(x, y, 1, 1);
                ++pixels.InkCount;
                ++pixels.InkColours[pixel];
            }
        }
    return pixels;
}

}  // namespace

class TestGridDrawing : public QObject {
    Q_OBJECT

    std::unique_ptr<TFrmRecurDir> m_window;

    QRect CellRect(int row, int column) const
    {
        return m_window->SgFiles->visualRect(m_window->SgFilesModel->index(row - 1, column));
    }
    TCellPixels Cell(int row, int column) const
    {
        const QImage image = m_window->SgFiles->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return CellPixels(image, CellRect(row, column));
    }
    void SetOptions(bool colors, bool bold, bool background)
    {
        m_window->MiUseColors->setChecked(colors);
        m_window->MiUseBoldFonts->setChecked(bold);
        m_window->MiUseBackground->setChecked(background);
    }
    void LayOutWindow()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    void MoveOverCell(int row, int column)
    {
        // Mouse events reach the header's viewport, not the header widget.
        QWidget* target = row == 0 ? m_window->SgFiles->horizontalHeader()->viewport()
                                   : m_window->SgFiles->viewport();
        const QPoint position = row == 0 ? QPoint(m_window->SgFiles->columnViewportPosition(column) + 5, 5)
                                         : CellRect(row, column).center();
        QMouseEvent move(QEvent::MouseMove, position, target->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }

private slots:
    void init()
    {
        m_window = std::make_unique<TFrmRecurDir>();
        // Unsmoothed text, so every text pixel has exactly the text colour.
        QFont font = m_window->SgFiles->font();
        font.setStyleStrategy(QFont::NoAntialias);
        m_window->SgFiles->setFont(font);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Wide enough to show every column whole.
        m_window->resize(m_window->SgFiles->horizontalHeader()->length() + 100, 450);
        FillFiles(*m_window);
    }
    void cleanup() { m_window.reset(); }

    // Column 0 of each row under an option set: the background, the colour
    // the text is written in ("none": no colour but the grid's own text).
    void rowColours_data()
    {
        QTest::addColumn<QString>("options");  // C colours, B bold, G background
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("text");
        QTest::addRow("verified, start") << "CB-" << 1 << "base" << "none";
        QTest::addRow("unlisted, start") << "CB-" << 2 << "base" << "green";
        QTest::addRow("bad, start") << "CB-" << 3 << "base" << "red";
        QTest::addRow("duplicate, start") << "CB-" << 4 << "yellow" << "none";
        QTest::addRow("bad duplicate, start") << "CB-" << 5 << "yellow" << "red";
        QTest::addRow("unlisted, background") << "CBG" << 2 << "lime" << "none";
        QTest::addRow("bad, background") << "CBG" << 3 << "red" << "none";
        QTest::addRow("bad duplicate, background") << "CBG" << 5 << "yellow" << "none";
        QTest::addRow("unlisted, colours off") << "-BG" << 2 << "base" << "none";
        QTest::addRow("duplicate, colours off") << "---" << 4 << "yellow" << "none";
    }
    void rowColours()
    {
        QFETCH(QString, options);
        QFETCH(int, row);
        QFETCH(QString, background);
        QFETCH(QString, text);
        SetOptions(options[0] == 'C', options[1] == 'B', options[2] == 'G');
        const TCellPixels pixels = Cell(row, TFileGridModel::gcFileName);
        QCOMPARE(pixels.Background, Named(background, *m_window->SgFiles));
        QVERIFY(pixels.InkCount > 0);
        const QColor ink = text == "none" ? m_window->SgFiles->palette().color(QPalette::Text)
                                          : Named(text, *m_window->SgFiles);
        QCOMPARE(pixels.InkColours.keys(), QList<QRgb>{ink.rgb()});
    }

    // Bold is only for coloured rows, and only when asked for.
    void boldWhenColoured()
    {
        SetOptions(true, true, false);
        const int boldUnlisted = Cell(2, TFileGridModel::gcFileName).InkCount;
        const int plainVerified = Cell(1, TFileGridModel::gcFileName).InkCount;
        SetOptions(true, false, false);
        const int plainUnlisted = Cell(2, TFileGridModel::gcFileName).InkCount;
        QVERIFY(boldUnlisted > plainUnlisted);
        QVERIFY(qAbs(plainUnlisted - plainVerified) < plainUnlisted / 10);  // same length names
        QVERIFY(m_window->SgFiles->horizontalHeader()->font().bold());
    }

    // File name from 2 pixels after the left edge, size ending 3 pixels
    // before the right edge (glyphs may carry a pixel of side bearing).
    void textOffsets()
    {
        const QRect nameCell = CellRect(1, TFileGridModel::gcFileName);
        const TCellPixels name = Cell(1, TFileGridModel::gcFileName);
        QVERIFY2(name.Ink.left() - nameCell.left() >= 2 && name.Ink.left() - nameCell.left() <= 3,
                 qPrintable(QString::number(name.Ink.left() - nameCell.left())));
        const QRect sizeCell = CellRect(1, TFileGridModel::gcSize);
        const TCellPixels size = Cell(1, TFileGridModel::gcSize);
        const int gap = sizeCell.left() + sizeCell.width() - 1 - size.Ink.right();
        QVERIFY2(gap >= 3 && gap <= 5, qPrintable(QString::number(gap)));
        const QRect checkCell = CellRect(1, TFileGridModel::gcCheckFigure);
        const TCellPixels check = Cell(1, TFileGridModel::gcCheckFigure);
        QVERIFY(qAbs(check.Ink.center().x() - checkCell.center().x()) <= 2);
    }

    // A size wider than its column keeps its leading digits: drawn from its
    // place at the left, it would read as a smaller number.
    void wideSizeKeepsItsLeadingDigits()
    {
        m_window->FFileList[0]->Size = 268435456;
        QVERIFY(m_window->RefreshGrid());
        m_window->SgFiles->setColumnWidth(TFileGridModel::gcSize, 65);
        const QRect sizeCell = CellRect(1, TFileGridModel::gcSize);
        QVERIFY(m_window->SgFiles->fontMetrics().horizontalAdvance(QStringLiteral("268,435,456")) > sizeCell.width() - 5);
        const TCellPixels size = Cell(1, TFileGridModel::gcSize);
        QVERIFY2(size.Ink.left() - sizeCell.left() >= 2, qPrintable(QString::number(size.Ink.left() - sizeCell.left())));
    }

    void selectedCellPlain()
    {
        SetOptions(true, true, true);
        const QModelIndex comment = m_window->SgFilesModel->index(2, TFileGridModel::gcComment);
        // Selected without becoming current, so no editor covers the cell.
        m_window->SgFiles->selectionModel()->select(comment, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(Cell(3, TFileGridModel::gcComment).Background,
                 m_window->SgFiles->palette().color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(Cell(3, TFileGridModel::gcFileName).Background, QColor(255, 0, 0));
    }

    // The row of the current cell is framed, whatever its colours, and only it.
    void currentRowFramed()
    {
        SetOptions(true, true, true);
        m_window->SgFiles->setCurrentIndex(m_window->SgFilesModel->index(2, TFileGridModel::gcSize));
        const QImage image = m_window->SgFiles->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor frame = m_window->SgFiles->palette().color(QPalette::Active, QPalette::Highlight);
        for (int column = 0; column < TFileGridModel::gcColumnCount; ++column) {
            const QRect current = CellRect(3, column);
            QCOMPARE(image.pixelColor(current.center().x(), current.top()), frame);
            QCOMPARE(image.pixelColor(current.center().x(), current.bottom()), frame);
            const QRect other = CellRect(2, column);
            QVERIFY(image.pixelColor(other.center().x(), other.top()) != frame);
        }
        const QRect first = CellRect(3, 0);
        QCOMPARE(image.pixelColor(first.left(), first.center().y()), frame);
    }

    // Shift+F10 and the Menu key open the popup for the current row, also
    // from the comment's editor; its commands then act on that row's file.
    void popupFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << 3 << int(TFileGridModel::gcSize);
        QTest::addRow("Menu key in the comment")
            << int(Qt::Key_Menu) << int(Qt::NoModifier) << 2 << int(TFileGridModel::gcComment);
    }
    void popupFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, row);
        QFETCH(int, column);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->SgFiles->setFocus();
        m_window->SgFiles->setCurrentIndex(m_window->SgFilesModel->index(row - 1, column));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == m_window->SgFiles || m_window->SgFiles->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(m_window->PmGrid->isVisible());
        QCOMPARE(m_window->PmGridTag, row - 1);
        // Row 3 is a bad file, row 2 an unlisted one.
        QCOMPARE(m_window->MiForceToList->isEnabled(), row == 3);
        QCOMPARE(m_window->MiAddToList->isEnabled(), row == 2);
        m_window->PmGrid->close();
    }

    // A text too wide for its cell ends in an ellipsis inside the cell, not
    // at the cell's edge, and the hint begins with the whole text.
    void cutTextsAreElidedWithTheWholeTextInTheHint()
    {
        SetOptions(false, false, false);
        m_window->FFileList[0]->Name = "IMG_20240101_123456_HOLIDAY.JPG";
        QVERIFY(m_window->RefreshGrid());
        const QString whole = m_window->SgFilesModel->index(0, TFileGridModel::gcFileName).data().toString();
        m_window->SgFiles->setColumnWidth(TFileGridModel::gcFileName,
                                          m_window->SgFiles->fontMetrics().horizontalAdvance(whole) / 2);
        const QRect cell = CellRect(1, TFileGridModel::gcFileName);
        const TCellPixels pixels = Cell(1, TFileGridModel::gcFileName);
        QVERIFY(pixels.InkCount > 0);
        QVERIFY2(pixels.Ink.right() <= cell.right() - TGridCellDelegate::RightMargin,
                 qPrintable(QStringLiteral("%1 of %2").arg(pixels.Ink.right()).arg(cell.right())));
        MoveOverCell(1, TFileGridModel::gcFileName);
        QVERIFY2(m_window->SgFilesHint.startsWith(whole + QStringLiteral("\r\n")), qPrintable(m_window->SgFilesHint));
        // A text shown whole adds nothing to the hint.
        MoveOverCell(2, TFileGridModel::gcSize);
        QVERIFY(!m_window->SgFilesHint.startsWith(QStringLiteral("1,234")));
    }

    // Clicking a comment cell that shows in part opens its editor without
    // scrolling the file names out of view.
    void commentEditKeepsTheNamesInView()
    {
        QTableView& grid = *m_window->SgFiles;
        m_window->resize(grid.columnViewportPosition(TFileGridModel::gcComment) + 80, 450);
        LayOutWindow();
        const QRect comment = CellRect(2, TFileGridModel::gcComment);
        QVERIFY(comment.left() < grid.viewport()->width());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(comment.left() + 10, comment.center().y()));
        QTRY_VERIFY(QApplication::focusWidget() && grid.viewport()->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(grid.currentIndex().column(), int(TFileGridModel::gcComment));
        QCOMPARE(grid.columnViewportPosition(TFileGridModel::gcFileName), 0);
    }

    void colourOptionItems()
    {
        QVERIFY(m_window->MiUseBoldFonts->isEnabled() && m_window->MiUseBackground->isEnabled());
        m_window->MiUseColors->trigger();
        QVERIFY(!m_window->MiUseColors->isChecked());
        QVERIFY(!m_window->MiUseBoldFonts->isEnabled() && !m_window->MiUseBackground->isEnabled());
        QCOMPARE(Cell(2, TFileGridModel::gcFileName).InkColours.value(QColor(0, 128, 0).rgb()), 0);
        m_window->MiUseColors->trigger();
        QVERIFY(m_window->MiUseBoldFonts->isEnabled() && m_window->MiUseBackground->isEnabled());
        m_window->MiUseBackground->trigger();
        QCOMPARE(Cell(2, TFileGridModel::gcFileName).Background, QColor(0, 255, 0));
        m_window->MiUseBoldFonts->trigger();
        QVERIFY(!m_window->MiUseBoldFonts->isChecked());
    }

    void mouseOverCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("addEnabled");
        QTest::addColumn<bool>("forceEnabled");
        QTest::addColumn<int>("tag");  // PmGridTag afterwards (starts at 0)
        QTest::addColumn<bool>("popup");
        const QString examinedA = QStringLiteral("A.JPG: File header OK\r\ndensity is X = 72 by Y = 72 dots per inch");
        QTest::addRow("examined file") << 1 << 0 << false << examinedA << false << false << 0 << true;
        QTest::addRow("unexamined unlisted file") << 2 << 3 << false << "B.JPG" << true << false << 1 << true;
        QTest::addRow("bad file") << 5 << 1 << false
                                  << "E.JPG: File header OK\r\ndensity is X = 72 by Y = 72 dots per inch" << false
                                  << true << 4 << true;
        QTest::addRow("comment column") << 3 << 5 << false << Resizeable << false << false << 0 << false;
        QTest::addRow("heading") << 0 << 2 << false << Resizeable << false << false << 0 << true;
        QTest::addRow("heading of the comment column") << 0 << 5 << false << Resizeable << false << false << 0
                                                       << false;
        QTest::addRow("unlisted file while busy") << 2 << 0 << true << Resizeable << false << false << 0 << true;
        QTest::addRow("bad file while busy") << 3 << 0 << true << Resizeable << false << false << 0 << true;
    }
    void mouseOverCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, busy);
        // A pass under way: its refresh waits for this thread, so the
        // pipeline stays away from rest until the events are served.
        if (busy)
            m_window->MiDuplicateNone->trigger();
        MoveOverCell(row, column);
        QTEST(m_window->SgFilesHint, "hint");
        QTEST(m_window->MiAddToList->isEnabled(), "addEnabled");
        QTEST(m_window->MiForceToList->isEnabled(), "forceEnabled");
        QTEST(int(m_window->PmGridTag), "tag");
        QFETCH(bool, popup);
        QCOMPARE(m_window->SgFiles->contextMenuPolicy(), popup ? Qt::CustomContextMenu : Qt::NoContextMenu);
        QCOMPARE(m_window->LastHintCell, QPoint(column, row));
    }

    // The tag stays on the last eligible file; a move outside every cell
    // disables both list commands and leaves the hint as it was.
    void tagAndHintOutsideCells()
    {
        MoveOverCell(3, 0);
        QCOMPARE(m_window->PmGridTag, 2);
        QVERIFY(m_window->MiForceToList->isEnabled());
        MoveOverCell(0, 1);
        QCOMPARE(m_window->PmGridTag, 2);
        MoveOverCell(2, 0);
        const QString hint = m_window->SgFilesHint;
        QVERIFY(m_window->MiAddToList->isEnabled());
        QWidget* viewport = m_window->SgFiles->viewport();
        const QPoint below(10, viewport->height() - 2);
        QVERIFY(m_window->SgFiles->rowAt(below.y()) < 0);
        QMouseEvent move(QEvent::MouseMove, below, viewport->mapToGlobal(below), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QVERIFY(!m_window->MiAddToList->isEnabled());
        QCOMPARE(m_window->SgFilesHint, hint);
        QCOMPARE(m_window->PmGridTag, 1);
    }

    // The mouse moved by the window system from a file row up onto the
    // headings: the file's hint gives way to the headings' own, the popup is
    // offered there except over the comment heading, and the list commands
    // the file row enabled are disabled again.
    void mouseFromRowOntoHeadings_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("popup");
        QTest::addRow("size heading") << int(TFileGridModel::gcSize) << true;
        QTest::addRow("comment heading") << int(TFileGridModel::gcComment) << false;
    }
    void mouseFromRowOntoHeadings()
    {
        QFETCH(int, column);
        QFETCH(bool, popup);
        QHeaderView* header = m_window->SgFiles->horizontalHeader();
        QTest::mouseMove(m_window->SgFiles->viewport(), CellRect(2, TFileGridModel::gcFileName).center());
        QTRY_COMPARE(m_window->SgFilesHint, QStringLiteral("B.JPG"));
        QVERIFY(m_window->MiAddToList->isEnabled());
        QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        QTRY_COMPARE(m_window->SgFilesHint, Resizeable);
        QCOMPARE(m_window->LastHintCell, QPoint(column, 0));
        QVERIFY(!m_window->MiAddToList->isEnabled());
        QVERIFY(!m_window->MiForceToList->isEnabled());
        const Qt::ContextMenuPolicy offered = popup ? Qt::CustomContextMenu : Qt::NoContextMenu;
        QCOMPARE(m_window->SgFiles->contextMenuPolicy(), offered);
        QCOMPARE(header->contextMenuPolicy(), offered);
    }

    void tooltipShowsHint()
    {
        MoveOverCell(1, 0);
        QWidget* viewport = m_window->SgFiles->viewport();
        const QPoint position = CellRect(1, 0).center();
        QHelpEvent help(QEvent::ToolTip, position, viewport->mapToGlobal(position));
        QApplication::sendEvent(viewport, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("A.JPG: File header OK\ndensity is X = 72 by Y = 72 dots per inch"));
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestGridDrawing)
#include "tst_griddrawing.moc"
