// The window fitted to the font of a Linux desktop: every figure the grid,
// the status line and the About window must show, drawn in the real font
// (DejaVu Sans, from fonts-dejavu-core) and measured against its cell or
// panel as laid out, never against the widths the window computed. The same
// checks run at a device pixel ratio of 2 (QT_SCALE_FACTOR=2, a second ctest
// entry), where the pictures must also be drawn at the screen's resolution.
#include "ui/models/filegridmodel.h"
#include "ui/models/fontscale.h"
#include "ui/frmabout.h"
#include "ui/frmrecurdir.h"
#include "ui/gridcelldelegate.h"
#include "ui/statuspanels.h"
#include "ui/trkgauge.h"
#include "ui/models/windowplacement.h"
#include "workers/passes/byteprogresstext.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

const QString DejaVuSans = QStringLiteral("DejaVu Sans");

std::unique_ptr<TFileEntry> Entry(int64_t size, TFileStatus status, uint32_t figure, int32_t a, int32_t b,
                                  int32_t units)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = "/pics";
    entry->Name = "IMG_0001.JPG";
    entry->Size = size;
    entry->Status = status;
    auto header = std::make_unique<TJFIFHeader>();
    header->FStatus = jsHeaderOK;
    header->FWidth = a;
    header->FHeight = b;
    header->FXDensity = a;
    header->FYDensity = b;
    header->FDensityUnits = units;
    header->FCRC32 = header->FChecksum = header->FChecksum32K = figure;
    entry->Header = std::move(header);
    return entry;
}

// Rows with the largest figures of every shape: twelve-digit sizes and
// check figures written with each digit, 16-bit dimensions and densities in
// each unit, and every status. They are measured in bold, as coloured rows
// are drawn.
void FillLargestFigures(TFrmRecurDir& window)
{
    for (int digit = 0; digit < 16; ++digit) {
        const uint32_t figure = 0x11111111u * uint32_t(digit);
        const int64_t size = digit >= 1 && digit <= 9 ? 111111111111LL * digit : 999999999999LL;
        const int32_t dimension = digit % 2 == 0 ? 65535 : 1111 * (digit % 10);
        window.FFileList.push_back(Entry(size, TFileStatus(digit % 7), figure, dimension, dimension, digit % 4));
    }
    // A density unit outside the JFIF codes.
    window.FFileList.push_back(Entry(999999999999LL, fsCheckDiffers, 0xFFFFFFFF, 65535, 65535, 5));
}

// A line of the verification list with the largest figures, matching no file.
void AddListLine(TFrmRecurDir& window, const char* name)
{
    auto line = std::make_unique<TCheckEntry>();
    line->Size = 999999999999LL;
    line->Width = line->Height = 65535;
    line->CheckFigure = 0xDDDDDDDD;
    window.FCheckList.Append(name, std::move(line));
}

struct TMeasured {
    QString Text;
    QString Shown;
    QRect Cell;
    int Left = 0;
    int Width = 0;
};

// The text of a cell as the delegate draws it, in the bold font of coloured rows.
TMeasured Measure(const TFrmRecurDir& window, int row, int column)
{
    const QModelIndex index = window.SgFilesModel->index(row, column);
    QFont bold = window.SgFiles->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    TMeasured m;
    m.Text = index.data().toString();
    m.Cell = window.SgFiles->visualRect(index);
    m.Shown = TGridCellDelegate::ShownText(column, m.Text, metrics, m.Cell);
    m.Width = metrics.horizontalAdvance(m.Shown);
    m.Left = TGridCellDelegate::TextLeft(column, m.Cell, m.Width);
    return m;
}

QString Describe(const TMeasured& m)
{
    return QStringLiteral("\"%1\" drawn as \"%2\" at %3..%4 in cell %5..%6")
        .arg(m.Text, m.Shown)
        .arg(m.Left)
        .arg(m.Left + m.Width)
        .arg(m.Cell.left())
        .arg(m.Cell.left() + m.Cell.width());
}

// Every figure column of every row shows its text whole inside its cell.
void VerifyFiguresWhole(const TFrmRecurDir& window)
{
    for (int row = 0; row < window.SgFilesModel->rowCount(); ++row)
        for (int column : {TFileGridModel::gcDimension, TFileGridModel::gcSize, TFileGridModel::gcCheckFigure,
                           TFileGridModel::gcError}) {
            const TMeasured m = Measure(window, row, column);
            QVERIFY2(m.Shown == m.Text && m.Left >= m.Cell.left() && m.Left + m.Width <= m.Cell.left() + m.Cell.width(),
                     qPrintable(Describe(m)));
        }
}

// A framed label with no indent of its own keeps half an "x" between its
// frame and its text (QLabel's documented indent).
void VerifyLabelShowsWhole(const QLabel& label, const QStatusBar& bar)
{
    const QFontMetrics metrics(label.font());
    const int indent = label.frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const QString text = label.text();
    QVERIFY2(metrics.horizontalAdvance(text) + indent <= label.contentsRect().width(),
             qPrintable(QStringLiteral("\"%1\" in %2 pixels").arg(text).arg(label.contentsRect().width())));
    QVERIFY2(label.geometry().right() < bar.width(), qPrintable(text));
}

// Some 2 x 2 block of device pixels in the picture is not of one colour: the
// picture holds detail finer than a logical pixel, so it was drawn at the
// device's resolution rather than enlarged.
bool HasDeviceDetail(const QImage& image)
{
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                return true;
        }
    return false;
}

// Lets pending layouts run, so geometries are as the user would see them.
void LayOut()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT

    std::unique_ptr<TFrmRecurDir> m_window;

private slots:
    // Each test runs in the desktop's font, in larger ones (11 pt is about
    // one and a half times the design's letter width), and in one smaller
    // than the design's, where the design's figures are the least kept.
    void initTestCase_data()
    {
        QTest::addColumn<int>("points");
        QTest::addRow("DejaVu Sans 9 pt") << 9;
        QTest::addRow("DejaVu Sans 11 pt") << 11;
        QTest::addRow("DejaVu Sans 14 pt") << 14;
        QTest::addRow("DejaVu Sans 6 pt") << 6;
    }

    void init()
    {
        QFETCH_GLOBAL(int, points);
        const QFont font(DejaVuSans, points);
        QVERIFY2(QFontInfo(font).family() == DejaVuSans, "DejaVu Sans is missing: install fonts-dejavu-core");
        QApplication::setFont(font);
        m_window = std::make_unique<TFrmRecurDir>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void figuresShowWhole_data()
    {
        QTest::addColumn<bool>("resolution");
        QTest::addColumn<int>("shownKind");
        QTest::addColumn<int>("listKind");
        QTest::addRow("dimensions, CRC-32") << false << 0 << 1;
        QTest::addRow("resolution, checksum") << true << 1 << 2;
        QTest::addRow("dimensions, 32K checksum") << false << 2 << 3;
    }
    void figuresShowWhole()
    {
        QFETCH(bool, resolution);
        QFETCH(int, shownKind);
        QFETCH(int, listKind);
        TFrmRecurDir& w = *m_window;
        FillLargestFigures(w);
        w.FListCheckKind = TListCheckKind(listKind);
        if (resolution)
            w.MiShowResolution->trigger();
        QAction* const kinds[] = {w.MiShowCRC, w.MiShowChecksum, w.MiShow32KChecksum};
        kinds[shownKind]->trigger();
        QVERIFY(w.RefreshGrid());
        QCOMPARE(w.SgFilesModel->index(1, TFileGridModel::gcSize).data().toString(), QStringLiteral("111,111,111,111"));
        VerifyFiguresWhole(w);
        // The checklist view: the same figures as a list holds them.
        AddListLine(w, "GONE.JPG");
        w.MiShowCheckList->trigger();
        VerifyFiguresWhole(w);
    }

    void headingsShowWhole()
    {
        TFrmRecurDir& w = *m_window;
        QHeaderView* header = w.SgFiles->horizontalHeader();
        for (QAction* item : {w.MiShowChecksum, w.MiShow32KChecksum, w.MiShowResolution}) {
            item->trigger();
            for (int column = 0; column < TFileGridModel::gcColumnCount; ++column)
                QVERIFY2(header->sectionSizeHint(column) <= header->sectionSize(column),
                         qPrintable(w.SgFilesModel->Heading(column)));
        }
        QCOMPARE(w.SgFilesModel->Heading(TFileGridModel::gcCheckFigure), QStringLiteral("32K checksum"));
        QCOMPARE(w.SgFilesModel->Heading(TFileGridModel::gcDimension), QStringLiteral("resolution"));
    }

    // Counters of ten million, and the red unreadable counter beside them, in
    // the window as laid out at its start size.
    void countersShowWhole()
    {
        TFrmRecurDir& w = *m_window;
        w.FDuplicateCount = 10000000;
        w.UpdateStatusCounters();
        QCOMPARE(w.SbStatus->Text(6), QStringLiteral("dupes: 10000000"));
        const QStringList counters{"list: 10000000", "count: 10000000", "bad: 10000000", "miss: -10000000",
                                   "other: 10000000", "dupes: 10000000"};
        for (int panel = 1; panel <= 6; ++panel)
            w.SbStatus->SetText(panel, counters[panel - 1]);
        w.SbStatus->SetText(0, QStringLiteral("searching directories"));
        w.LbUnreadable->setText(QStringLiteral("unreadable: 10000000"));
        w.LbUnreadable->show();
        LayOut();
        const QList<QLabel*> labels = w.SbStatus->findChildren<QLabel*>();
        // Seven panels, the unreadable counter, the hidden list warning and the hidden run summary.
        QCOMPARE(labels.size(), 10);
        for (const QLabel* label : labels)
            VerifyLabelShowsWhole(*label, *w.SbStatus);
        // The unreadable counter does not cover the last panel.
        QLabel* dupes = *std::find_if(labels.begin(), labels.end(), [](QLabel* l) { return l->text().startsWith("dupes"); });
        QVERIFY(dupes->geometry().right() < w.LbUnreadable->geometry().left());
    }

    // While the examination runs, panel 0 keeps its design width and shows
    // as much of its progress as fits, elided with "…" and whole in its hint:
    // the counters stay where they are as the text comes and goes, and the
    // window keeps its size. In a window narrowed to 700 pixels (in the
    // desktop's font) panel 0 gives way and the counters keep their numbers.
    void progressKeepsCountersInPlace()
    {
        TFrmRecurDir& w = *m_window;
        const QStringList counters{"list: 319", "count: 2000", "bad: 4", "miss: 1", "other: 12", "dupes: 0"};
        for (int panel = 1; panel <= 6; ++panel)
            w.SbStatus->SetText(panel, counters[panel - 1]);
        w.move(w.pos() + QPoint(1, 1));
        LayOut();
        QCOMPARE(w.SbStatus->PanelWidth(0), TFontScale(w.font()).Width(155));
        const auto counterPlaces = [&] {
            QList<QRect> places;
            for (int panel = 1; panel <= 6; ++panel)
                places << w.SbStatus->Label(panel)->geometry();
            return places;
        };
        const TByteSnapshot snapshots[] = {
            {3'200'000'000, 41'000'000'000, 6.25, true},
            {1'234'500'000'000, 9'999'000'000'000, 250'000, true},
        };
        const QLabel& caption = *w.SbStatus->Label(0);
        const int height = w.height();
        for (const int width : {w.width(), TFontScale(w.font()).Width(560)}) {
            w.resize(width, height);
            LayOut();
            const QList<QRect> places = counterPlaces();
            for (const TByteSnapshot& bytes : snapshots) {
                const QString text = QString::fromStdString(ByteProgress::Text(bytes));
                w.SbStatus->SetText(0, text);
                w.move(w.pos() + QPoint(1, 1));
                LayOut();
                QCOMPARE(w.SbStatus->Text(0), text);
                QVERIFY2(caption.text().endsWith(QChar(0x2026)), qPrintable(caption.text()));
                QCOMPARE(caption.toolTip(), text);
                VerifyLabelShowsWhole(caption, *w.SbStatus);
                QCOMPARE(counterPlaces(), places);
                for (int panel = 1; panel <= 6; ++panel)
                    VerifyLabelShowsWhole(*w.SbStatus->Label(panel), *w.SbStatus);
                QCOMPARE(w.size(), QSize(width, height));
            }
            w.SbStatus->SetText(0, QLatin1String(TFrmRecurDir::FixedStatusCaption));
            LayOut();
            QCOMPARE(counterPlaces(), places);
            QCOMPARE(caption.text(), QLatin1String(TFrmRecurDir::FixedStatusCaption));
            QVERIFY(caption.toolTip().isEmpty());
        }
    }

    // The frame is part of the design size: the outer size is the design's
    // in the window's font, never less, wider only for the status line.
    void outerSize()
    {
        TFrmRecurDir& w = *m_window;
        const TFontScale scale(w.font());
        const QSize outer = w.frameGeometry().size();
        QCOMPARE(outer.height(), scale.Height(450));
        QVERIFY(outer.width() >= scale.Width(651));
        QVERIFY(outer.width() >= 651 && outer.height() >= 450);
        if (outer.width() > scale.Width(651))
            QCOMPARE(w.width(), w.SbStatus->sizeHint().width());
        // Every design width is kept at least.
        for (int column = 0; column < TFileGridModel::gcColumnCount; ++column)
            QVERIFY(w.SgFiles->columnWidth(column) >= TFileGridModel::ColumnWidths[size_t(column)]);
        QVERIFY(w.SbStatus->PanelWidth(0) >= 155);
        for (int panel = 1; panel <= 6; ++panel)
            QVERIFY(w.SbStatus->PanelWidth(panel) >= 80);
    }

    // Whole on its screen, frame included, and centred there; where the
    // screen is smaller than the window's size, as large as the screen. Runs
    // on a screen larger than the window too and, in a ctest entry of its
    // own, on one smaller at a scale of 2.
    void wholeOnItsScreen()
    {
        TFrmRecurDir& w = *m_window;
        LayOut();
        const QRect available = w.screen()->availableGeometry();
        QTRY_VERIFY2(available.contains(w.frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w.frameGeometry().x()).arg(w.frameGeometry().y())
                                    .arg(w.frameGeometry().width()).arg(w.frameGeometry().height())));
        const QRect outer = w.frameGeometry();
        QVERIFY2(qAbs(outer.center().x() - available.center().x()) <= 1, qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height()).arg(available.width()).arg(available.height())));
        QVERIFY(qAbs(outer.center().y() - available.center().y()) <= 1);
        if (outer.width() < w.OuterSize().width())
            QCOMPARE(outer.width(), available.width());
        if (outer.height() < w.OuterSize().height())
            QCOMPARE(outer.height(), available.height());
    }

    void placement_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        QTest::addRow("room to spare") << QSize(651, 450) << QSize(300, 200) << QRect(0, 0, 1651, 1450)
                                       << QRect(500, 500, 651, 450);
        QTest::addRow("second screen, panel on top") << QSize(651, 450) << QSize(300, 200)
                                                     << QRect(1920, 30, 1651, 1050) << QRect(2420, 330, 651, 450);
        QTest::addRow("narrow screen") << QSize(1027, 484) << QSize(300, 200) << QRect(0, 0, 800, 600)
                                       << QRect(0, 58, 800, 484);
        QTest::addRow("low screen") << QSize(651, 450) << QSize(300, 200) << QRect(0, 0, 1000, 400)
                                    << QRect(174, 0, 651, 400);
        // Larger than the screen even so: the top left corner stays on it.
        QTest::addRow("minimum beyond the screen") << QSize(651, 450) << QSize(700, 500) << QRect(10, 20, 600, 400)
                                                   << QRect(10, 20, 700, 500);
    }
    void placement()
    {
        QFETCH(QSize, wanted);
        QFETCH(QSize, minimum);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(WindowPlacement::Place(wanted, minimum, available), placed);
    }

    // Scrolled to the end, the last row is whole at the bottom of the grid,
    // and the grid is whole above the status line.
    void lastRowWhole()
    {
        TFrmRecurDir& w = *m_window;
        for (int i = 0; i < 200; ++i)
            w.FFileList.push_back(Entry(1000 + i, fsVerified, 0, 640, 480, 1));
        QVERIFY(w.RefreshGrid());
        w.SgFiles->scrollToBottom();
        LayOut();
        QWidget* viewport = w.SgFiles->viewport();
        const QRect last = w.SgFiles->visualRect(w.SgFilesModel->index(199, 0));
        QVERIFY2(last.top() >= 0 && last.bottom() < viewport->height(),
                 qPrintable(QStringLiteral("row %1..%2 in %3").arg(last.top()).arg(last.bottom()).arg(viewport->height())));
        const QPoint viewportBottom = viewport->mapTo(&w, QPoint(0, viewport->height()));
        QVERIFY(viewportBottom.y() <= w.SbStatus->geometry().top());
        // Row text fits the row's height too.
        QFont bold = w.SgFiles->font();
        bold.setBold(true);
        QVERIFY(1 + QFontMetrics(bold).height() <= last.height());
    }

    // Every line of the About text fits the memo's width: none wraps.
    void aboutLinesFit()
    {
        TFrmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QVERIFY(about.width() >= 492 && about.height() >= 423);
        auto* memo = about.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QTextDocument* document = memo->document();
        QCOMPARE(document->blockCount(), TFrmAbout::AboutLines().size());
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }

    // The gauge's picture and the grid's cells are drawn at the screen's
    // device pixel ratio: sharp, not an enlarged picture.
    void sharpAtDevicePixelRatio()
    {
        TFrmRecurDir& w = *m_window;
        TrkGauge* gauge = w.GgCRC;
        gauge->show();
        gauge->SetProgress(50);
        const QPixmap shown = gauge->grab();
        const qreal ratio = w.devicePixelRatioF();
        QCOMPARE(gauge->Picture().devicePixelRatio(), ratio);
        QCOMPARE(gauge->Picture().size(), gauge->size() * ratio);
        QCOMPARE(shown.size(), gauge->size() * ratio);

        w.FFileList.push_back(Entry(123456789, fsCheckDiffers, 0x1F, 640, 480, 1));
        QVERIFY(w.RefreshGrid());
        const QPixmap grid = w.SgFiles->viewport()->grab();
        QCOMPARE(grid.devicePixelRatio(), ratio);
        if (ratio >= 2) {
            const QRect cell = w.SgFiles->visualRect(w.SgFilesModel->index(0, TFileGridModel::gcFileName));
            const QImage image = grid.toImage().copy(QRect(cell.topLeft() * ratio, cell.size() * ratio));
            QVERIFY(HasDeviceDetail(image));
            QVERIFY(HasDeviceDetail(shown.toImage()));
        }
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
