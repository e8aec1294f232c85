#include "windowdriver.h"

#include "ui/models/filegridmodel.h"
#include "ui/gridcelldelegate.h"
#include "ui/statuspanels.h"
#include "ui/trkgauge.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QAbstractButton>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <QtTest>

TWindowDriver::TWindowDriver()
    : m_window(std::make_unique<TFrmRecurDir>())
{
    // Polls from the event loop that a modal window runs, so an answer sees
    // its window fully shown, as a user would.
    m_modalPoll.setInterval(20);
    QObject::connect(&m_modalPoll, &QTimer::timeout, [this] { AnswerModal(); });
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the main window was not shown");
}

TWindowDriver::~TWindowDriver()
{
    CloseWindow();
}

void TWindowDriver::CloseWindow()
{
    if (!m_window)
        return;
    // A scenario that leaves list edits unsaved has no use for them: the
    // question the close would ask is answered "Discard".
    m_window->Dialogs.AnswerSave = [](const QString&) { return TMessageDialogs::scDiscard; };
    m_window->close();
    m_window.reset();
}

bool TWindowDriver::DropFiles(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    QMimeData mime;
    mime.setUrls(urls);
    // Drop onto the grid, the largest target a user aims at; the window takes
    // drops anywhere on it.
    QWidget* target = m_window.get();
    const QPoint where = target->rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(where), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return true;
}

bool TWindowDriver::Pick(QAction* item)
{
    if (!item || !item->isEnabled())
        return false;
    item->trigger();
    // A command shows its first phase before any event is handled.
    if (m_watching)
        NotePhase();
    return true;
}

bool TWindowDriver::Search(const QStringList& dropped)
{
    return DropFiles(dropped) && Pick(m_window->MiPerformFileSearch) && WaitUntilIdle();
}

bool TWindowDriver::WaitUntilIdle(int timeoutMs)
{
    return QTest::qWaitFor([this] { return m_window->AtRest(); }, timeoutMs);
}

void TWindowDriver::WatchProgress()
{
    m_phases.clear();
    m_gaugeSeen = false;
    m_watching = true;
    // A zero timer runs on every pass of the event loop, so it sees each
    // text that stays up while any event is handled.
    auto* watch = new QTimer(m_window.get());
    watch->setInterval(0);
    QObject::connect(watch, &QTimer::timeout, watch, [this] { NotePhase(); });
    watch->start();
}

void TWindowDriver::NotePhase()
{
    const QString phase = Panel(0);
    if (m_phases.isEmpty() || m_phases.back() != phase)
        m_phases << phase;
    m_gaugeSeen = m_gaugeSeen || m_window->GgCRC->isVisible();
}

void TWindowDriver::AnswerFileDialog(const QString& path, QString* title)
{
    WhenModalShown([path, title](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name)
            return;
        if (title)
            *title = dialog->windowTitle();
        // The path goes into the name field itself. QFileDialog::selectFile()
        // leaves that field alone while it has the keyboard focus (so as not to
        // overwrite what is being typed); a dialog that had got the focus by
        // then took the folder shown instead, changed into it and stayed open.
        name->setFocus(Qt::MouseFocusReason);
        name->setText(path);
        // accept() takes the typed name like the Open or Save button does.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

void TWindowDriver::AnswerMessageBox(bool ok, QString* text)
{
    WhenModalShown([ok, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        if (text)
            *text = box->text();
        QAbstractButton* button = box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        if (!button)
            button = box->buttons().value(0);
        button->click();
    });
}

void TWindowDriver::AnswerEveryBox(bool ok)
{
    m_window->Dialogs.Answer = [this, ok](TMessageDialogs::TKind kind, const QString& text) {
        m_asked.append({kind, text});
        return ok;
    };
}

void TWindowDriver::ChooseFileInDialogs(const QString& path)
{
    m_window->FileDialogs.Answer = [path](const TFileDialogRequest&) { return path; };
}

bool TWindowDriver::ReadList(QAction* readItem, const QString& path)
{
    ChooseFileInDialogs(path);
    return Pick(readItem) && WaitUntilIdle();
}

bool TWindowDriver::PopupCommand(int row, QAction* item)
{
    // The mouse comes over the row before the click, as the popup's commands
    // act on the file the mouse was last over.
    HintOver(row, TFileGridModel::gcFileName);
    QTableView* grid = m_window->SgFiles;
    const QPoint at = grid->visualRect(grid->model()->index(row, TFileGridModel::gcFileName)).center();
    // Through the window system's window, which turns the right button into
    // the context menu request as it does for a real click.
    QWidget* top = m_window.get();
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, grid->viewport()->mapTo(top, at));
    QMenu* popup = m_window->PmGrid;
    if (!QTest::qWaitFor([popup] { return popup->isVisible(); }, 5000))
        return false;
    if (!item->isEnabled()) {
        popup->close();
        return false;
    }
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(item).center());
    return QTest::qWaitFor([popup] { return !popup->isVisible(); }, 5000);
}

bool TWindowDriver::TypeComment(int row, const QString& text)
{
    QTableView* grid = m_window->SgFiles;
    const QModelIndex cell = grid->model()->index(row, TFileGridModel::gcComment);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    // A click on a comment cell opens its editor.
    QLineEdit* editor = nullptr;
    const auto opened = [&] {
        for (QLineEdit* candidate : grid->viewport()->findChildren<QLineEdit*>())
            if (candidate->isVisible())
                editor = candidate;
        return editor != nullptr;
    };
    if (!QTest::qWaitFor(opened, 5000))
        return false;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text to the grid once the key has been handled.
    return QTest::qWaitFor([&] { return cell.data().toString() == text; }, 5000);
}

QString TWindowDriver::Panel(int panel) const
{
    return m_window->SbStatus->Text(panel);
}

QString TWindowDriver::Cell(int row, int column) const
{
    const QAbstractItemModel* model = m_window->SgFiles->model();
    return model->data(model->index(row, column)).toString();
}

int TWindowDriver::RowCount() const
{
    return m_window->SgFiles->model()->rowCount();
}

QStringList TWindowDriver::Column(int column) const
{
    QStringList texts;
    for (int row = 0; row < RowCount(); ++row)
        texts << Cell(row, column);
    return texts;
}

int TWindowDriver::RowEndingWith(const QString& name) const
{
    for (int row = 0; row < RowCount(); ++row)
        if (Cell(row, TFileGridModel::gcFileName).endsWith(name))
            return row;
    return -1;
}

QImage TWindowDriver::CellImage(int row, int column)
{
    QTableView* grid = m_window->SgFiles;
    // No cell is selected, so none is drawn in the selection colours.
    grid->clearSelection();
    grid->setCurrentIndex({});
    grid->scrollTo(grid->model()->index(row, column));
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    return grid->viewport()->grab(cell.adjusted(1, 1, -1, -1)).toImage();
}

QColor TWindowDriver::CellBackground(int row, int column)
{
    const QImage image = CellImage(row, column);
    // The last column of pixels: text never reaches the cell's edge there.
    return image.isNull() ? QColor() : image.pixelColor(image.width() - 1, image.height() / 2);
}

bool TWindowDriver::CellHasInk(int row, int column, const QColor& ink)
{
    const QImage image = CellImage(row, column);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 60)
                return true;
        }
    return false;
}

QStringList TWindowDriver::CutTexts() const
{
    QStringList cut;
    const TFrmRecurDir& w = *m_window;
    const QTableView* grid = w.SgFiles;
    const QHeaderView* header = grid->horizontalHeader();
    QFont bold = grid->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int figureColumns[] = {TFileGridModel::gcDimension, TFileGridModel::gcSize, TFileGridModel::gcCheckFigure,
                                 TFileGridModel::gcError};
    for (int column : figureColumns)
        if (grid->columnViewportPosition(column) + grid->columnWidth(column) > grid->viewport()->width())
            cut << QStringLiteral("column %1 past the grid's edge").arg(column);
    for (int column = 0; column < TFileGridModel::gcColumnCount; ++column)
        if (header->sectionSizeHint(column) > header->sectionSize(column))
            cut << QStringLiteral("heading ") + grid->model()->headerData(column, Qt::Horizontal).toString();
    for (int row = grid->rowAt(0); row >= 0 && row < RowCount(); ++row) {
        if (grid->rowViewportPosition(row) >= grid->viewport()->height())
            break;
        for (int column : figureColumns) {
            const QModelIndex index = grid->model()->index(row, column);
            const QString text = index.data().toString();
            const QRect cell = grid->visualRect(index);
            const QString shown = TGridCellDelegate::ShownText(column, text, metrics, cell);
            const int width = metrics.horizontalAdvance(shown);
            const int left = TGridCellDelegate::TextLeft(column, cell, width);
            if (shown != text || left < cell.left() || left + width > cell.left() + cell.width())
                cut << QStringLiteral("row %1: \"%2\"").arg(row).arg(text);
        }
    }
    for (const QLabel* label : w.SbStatus->findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        const QFontMetrics labelMetrics(label->font());
        // A framed label keeps half an "x" between its frame and its text.
        const int indent = label->frameWidth() > 0 ? labelMetrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        if (labelMetrics.horizontalAdvance(label->text()) + indent > label->contentsRect().width()
            || label->geometry().right() >= w.SbStatus->width())
            cut << QStringLiteral("panel \"%1\"").arg(label->text());
    }
    return cut;
}

QString TWindowDriver::HintOver(int row, int column)
{
    QTableView* grid = m_window->SgFiles;
    grid->scrollTo(grid->model()->index(row, column));
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // The move the window system delivers when the mouse comes over the
    // cell, sent straight to the grid so the answer does not wait on the
    // X server's pointer.
    QWidget* viewport = grid->viewport();
    const QPoint at = cell.center();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    return m_window->SgFilesHint;
}

void TWindowDriver::WhenModalShown(std::function<void(QWidget* modal)> Handle)
{
    if (m_modalAnswers.empty()) {
        m_modalAnswerFailed = false;
        m_modalDeadline = QDeadlineTimer(10000);
    }
    m_modalAnswers.push_back(std::move(Handle));
    m_modalPoll.start();
}

void TWindowDriver::AnswerModal()
{
    if (m_modalAnswers.empty()) {
        m_modalPoll.stop();
        return;
    }
    // A window that never comes must not leave the answer to catch a later one.
    if (m_modalDeadline.hasExpired()) {
        qWarning("no modal window came for %zu answer(s)", m_modalAnswers.size());
        m_modalAnswers.clear();
        m_modalAnswerFailed = true;
        m_modalPoll.stop();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    const std::function<void(QWidget*)> Handle = std::move(m_modalAnswers.front());
    m_modalAnswers.pop_front();
    m_modalDeadline = QDeadlineTimer(10000);
    const QPointer<QWidget> answered(modal);
    Handle(modal);
    if (answered && answered->isVisible()) {
        qWarning("a %s stayed open after its answer", answered->metaObject()->className());
        m_modalAnswerFailed = true;
        if (auto* dialog = qobject_cast<QDialog*>(answered.data()))
            dialog->reject();
        else
            answered->close();
    }
}

void TWindowDriver::Screenshot(QWidget* widget, const QString& name)
{
    const QString directory = qEnvironmentVariable("QUILLON_SCREENSHOT_DIR");
    if (directory.isEmpty())
        return;
    QDir().mkpath(directory);
    widget->grab().save(directory + QLatin1Char('/') + name + QStringLiteral(".png"));
}
