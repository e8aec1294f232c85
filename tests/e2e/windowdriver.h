// TWindowDriver: the real main window, shown on screen, and the few things a
// user does with it: drop files from a file manager, pick menu commands, wait
// for the background passes, read the grid and the status line, answer a
// modal window, take a picture of a window.
//
// Reading goes through the same model and widgets the user looks at (grid
// cells as the model gives them to the view, status panel labels), never
// through the window's lists, so a scenario checks what is seen.
#pragma once

#include "ui/frmrecurdir.h"
#include "ui/messagedialogs.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class QAction;
class QWidget;

class TWindowDriver final {
public:
    // Creates the window and waits until it is on screen.
    TWindowDriver();
    ~TWindowDriver();
    TWindowDriver(const TWindowDriver&) = delete;
    TWindowDriver& operator=(const TWindowDriver&) = delete;

    TFrmRecurDir& Window() { return *m_window; }
    bool WindowOpen() const { return m_window != nullptr; }
    // Closes the window as its close button does and destroys it; returns once
    // it is gone (the destructor joins every thread).
    void CloseWindow();

    // Drags the given files or folders onto the window as a file manager
    // does (text/uri-list) and drops them; returns whether the drop was taken.
    bool DropFiles(const QStringList& paths);

    // Picks a menu command the way a click does; false when it is disabled.
    bool Pick(QAction* item);
    // Drops the given files (one of each folder to search), picks "&Perform
    // filesearch" and waits until the passes have ended.
    bool Search(const QStringList& dropped);
    // Waits until the window is idle again after a pass: the file search
    // command enabled and status panel 0 back at the fixed caption.
    bool WaitUntilIdle(int timeoutMs = 60000);

    // Starts noting, on every turn of the event loop, each new text of status
    // panel 0 and whether the progress gauge is shown, as a user watching the
    // window would; PhasesSeen() gives the texts in order.
    void WatchProgress();
    QStringList PhasesSeen() const { return m_phases; }
    bool GaugeSeen() const { return m_gaugeSeen; }

    // Answers the next file dialog (open or save) with path, as a user does
    // who clicks into the name field, types the path and presses Enter; the
    // dialog's title is kept in *title when given.
    void AnswerFileDialog(const QString& path, QString* title = nullptr);
    // Answers the next message box with OK (or Cancel, or the only button);
    // its text is kept in *text when given.
    void AnswerMessageBox(bool ok, QString* text = nullptr);

    // From now on answers every question, warning and notice of the window
    // with OK (or Cancel) through its message seam, and notes each box as the
    // user read it; Asked() gives them in order, Forget() starts afresh.
    struct TAsked {
        TMessageDialogs::TKind Kind;
        QString Text;
    };
    void AnswerEveryBox(bool ok);
    const QList<TAsked>& Asked() const { return m_asked; }
    void Forget() { m_asked.clear(); }
    // From now on answers every open and save dialog of the list commands
    // with path, through the window's file dialog seam.
    void ChooseFileInDialogs(const QString& path);
    // Reads the list at path with a read command ("Read &CRC list...." and
    // the like) and waits until the files are verified against it.
    bool ReadList(QAction* readItem, const QString& path);

    // Right-clicks the file name of a grid row and clicks item in the popup
    // menu that opens; false when the popup does not open or offers the item
    // disabled (the menu is closed then).
    bool PopupCommand(int row, QAction* item);
    // Clicks the comment cell of a row, types text and presses Enter.
    bool TypeComment(int row, const QString& text);

    // The text of a status panel.
    QString Panel(int panel) const;
    // Cell text of a grid row (0 is the first row under the headings).
    QString Cell(int row, int column) const;
    int RowCount() const;
    QStringList Column(int column) const;
    // The first row whose file name ends with the given text; -1 for none.
    int RowEndingWith(const QString& name) const;

    // Every figure, heading and counter the window shows cut, in the font it
    // is drawn in (cells of coloured rows in bold): the size, dimension, check
    // figure and status of each row in view, each heading, each status panel
    // and the unreadable counter, and a figure column that reaches past the
    // grid's right edge. Empty when everything shows whole.
    QStringList CutTexts() const;

    // The colour of a grid cell as drawn on screen: its background (taken
    // inside the cell, off the text), and whether any of its pixels is near
    // the given text colour.
    QColor CellBackground(int row, int column);
    bool CellHasInk(int row, int column, const QColor& ink);

    // Moves the mouse over a grid cell (row 0 is the first row under the
    // headings) and returns the hint the grid would show there.
    QString HintOver(int row, int column);

    // Runs Handle on the next modal window, once it is shown, from the event
    // loop that window runs, while the caller goes on to open it. Answers
    // queue up, one per window in the order they come (a save dialog, then
    // the question it leads to). Handle must close its window (accept,
    // reject, or answer a box); a window it leaves open is rejected, and a
    // window that does not come within ten seconds drops the answers still
    // waiting, so a scenario fails instead of waiting forever. Handled() tells
    // whether every answer was given and taken.
    void WhenModalShown(std::function<void(QWidget* modal)> Handle);
    bool Handled() const { return m_modalAnswers.empty() && !m_modalAnswerFailed; }

    // Writes a picture of the widget to <name>.png in the directory named by
    // QUILLON_SCREENSHOT_DIR; does nothing when that is not set.
    static void Screenshot(QWidget* widget, const QString& name);

private:
    void NotePhase();
    void AnswerModal();
    QImage CellImage(int row, int column);

    std::unique_ptr<TFrmRecurDir> m_window;
    bool m_watching = false;
    QStringList m_phases;
    bool m_gaugeSeen = false;
    std::deque<std::function<void(QWidget* modal)>> m_modalAnswers;
    bool m_modalAnswerFailed = false;
    QDeadlineTimer m_modalDeadline;
    QTimer m_modalPoll;
    QList<TAsked> m_asked;
};
