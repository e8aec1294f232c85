// The About window and its text. The window is a fixed client area of 492 x
// 423 in the design's font, grown with the window's font (TFontScale), with a
// 5-pixel border around a read-only memo that wraps at word boundaries and
// scrolls vertically only.
#include "ui/frmabout.h"

#include "ui/models/fontscale.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Design sizes of the client area, which the constructor turns into pixels for the current font
// with TFontScale::Size.
constexpr int ClientWidth = 492;
constexpr int ClientHeight = 423;
constexpr int PanelBorder = 5;

// Lines 37, 39 and 42 end with a blank that belongs to the line.
constexpr const char* const AboutText[] = {
    "The JPEG Quillon",
    "Written and maintained by The Quillon team",
    "",
    "\"This software is based in part on the work of the Independent JPEG Group\".",
    "",
    "This software is provided \"as is\", without warranty of any kind, express",
    "or implied, including but not limited to the warranties of merchantability,",
    "fitness for a particular purpose and noninfringement. In no event shall the",
    "authors be liable for any claim, damages or other liability arising from,",
    "out of or in connection with the software or its use.",
    "",
    "Permission is granted to anyone to use, copy and distribute this software",
    "without fee, subject to the following conditions:",
    "",
    "1. The user accepts full responsibility for all consequences of using",
    "   this software, including any damage to or loss of files; the authors",
    "   cannot be held responsible for what the software does or fails to do.",
    "",
    "2. This software may only be distributed in full and unmodified.",
    "",
    "3. These conditions are governed by the law of the user's own country.",
    "",
    "Very short usage notes:",
    "",
    "Drop a file, any file, from a directory you want to include onto the",
    "window. Repeat with other directories if needed. Optionally toggle",
    "recursive searching if you do or do not want to include subdirectories.",
    "Select Perform filesearch.",
    "",
    "If you want to generate a verification list you can do so now. If you",
    "want to verify files then read a verification list, same if you want",
    "to edit existing descriptions before generation a verification list.",
    "",
    "For the rest: try out some options and functions and see what happens.",
    "The only dangerous thing is deletion of files that are incorrect after",
    "having been verified. They will get deleted. If you do not want that",
    "then select rename or add to name. Or simply do not execute any action. ",
    "",
    "Notes: ",
    "",
    "on fast machines it can occasionally happen that the menubar does",
    "not get re-enabled when a thread is done. Just close the program ",
    "and try again.",
    "",
    "Since it is not to be considered complete the titlebars include the",
    "date and time of generation. This is done to make it easy to check",
    "whether or not a later release is available.",
    "",
    "More usage notes will be made available on the Quillon home page.",
    "",
    "Release: BetaTest",
    "Date: Apr 20, 1997",
    "Homepage: http://www.example.org/quillon/",
    "",
    "If you really need to reach the makers of this program, please try",
    "one of the addresses below.",
    "",
    "The Quillon team",
    "quillon@example.org",
    "quillon-bugs@example.org",
    "http://www.example.org/quillon/contact/",
};

}  // namespace

// CustomizeWindowHint limits the frame's decorations to the hints listed here: the title, the
// system menu and the close button.
TFrmAbout::TFrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("The JPEG Quillon"));
    // setModal matters only if the window is shown with show(). Execute uses exec, which is modal
    // anyway.
    setModal(true);
    // Designed for a smaller font than today's desktops use; fitted to this one.
    setFixedSize(TFontScale(font()).Size(QSize(ClientWidth, ClientHeight)));

    auto* PnAbout = new QVBoxLayout(this);
    PnAbout->setObjectName(QStringLiteral("PnAbout"));
    PnAbout->setContentsMargins(PanelBorder, PanelBorder, PanelBorder, PanelBorder);

    auto* Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Lines wrap on word boundaries at the memo's width. With the horizontal scroll bar off, a
    // line too long for that width always wraps rather than scrolls.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WordWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is always shown, so the width available for wrapping does not change with
    // the amount of text.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo takes its background from the window rather than the usual white.
    Memo1->setBackgroundRole(QPalette::Window);
    // The viewport paints the text area, so it needs the Window role as well as the memo itself.
    Memo1->viewport()->setBackgroundRole(QPalette::Window);
    // One array entry per line: an empty entry becomes a blank line, and a trailing blank stays
    // because the plain text is set as it is.
    Memo1->setPlainText(AboutLines().join(QLatin1Char('\n')));
    PnAbout->addWidget(Memo1);
}

QStringList TFrmAbout::AboutLines()
{
    QStringList lines;
    // Each entry is read as Latin-1 and becomes one QString, in the array's order.
    for (const char* line : AboutText)
        lines << QString::fromLatin1(line);
    return lines;
}

void TFrmAbout::Execute(QWidget* Owner, const QString& Caption)
{
    // Lives on the stack, so it is destroyed as soon as exec returns and Execute ends.
    TFrmAbout about(Owner);
    // Caption replaces the title the constructor set.
    about.setWindowTitle(Caption);
    // Centred on the owner's screen, or on the primary screen when there is no owner.
    // availableGeometry leaves out areas the desktop reserves, such as panels. With no screen at
    // all, the window keeps the position Qt gives it.
    if (const QScreen* screen = Owner ? Owner->screen() : QGuiApplication::primaryScreen()) {
        // The frame rectangle is centred rather than the client area, so the title bar counts in
        // the placement.
        QRect frame = about.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        about.move(frame.topLeft());
    }
    // Blocks in a local event loop until the user closes the window.
    about.exec();
}
