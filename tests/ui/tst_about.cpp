// The About window: its fixed text, against one table of the design's lines,
// and the window itself as the user meets it: modal, fixed in size, titled
// after its opener, fresh on every opening and gone after it.
#include "ui/models/fontscale.h"
#include "ui/frmabout.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <iterator>

namespace {

// Runs Inspect on the About window while Execute holds it open, then closes it.
void WithOpenAbout(QWidget* owner, const QString& caption, const std::function<void(TFrmAbout&)>& Inspect)
{
    // Set only as the last step of the callback and checked once Execute returns, so a test in
    // which the callback never ran, or returned early on a failed check, is reported rather than
    // passing silently.
    bool inspected = false;
    // A zero-delay timer fires only once an event loop runs, here the one Execute keeps while the
    // window is open, so the callback finds the window already shown; looking for it before
    // Execute would find no modal widget.
    QTimer::singleShot(0, [&] {
        // qobject_cast gives null when no widget, or a widget of another type, is the active modal
        // one.
        auto* about = qobject_cast<TFrmAbout*>(QApplication::activeModalWidget());
        // On failure QVERIFY returns from the callback at once, leaving inspected false.
        QVERIFY(about);
        Inspect(*about);
        inspected = true;
        // Closing ends the modal run, which lets Execute return.
        about->close();
    });
    TFrmAbout::Execute(owner, caption);
    QVERIFY(inspected);
}

// The memo is found by its object name; the result is null when no child carries that name.
QPlainTextEdit* MemoOf(TFrmAbout& about) { return about.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")); }

}  // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    // The memo must hold exactly these lines joined by newlines: one trailing newline would split
    // into an extra empty element and fail the comparison.
    void lineCount()
    {
        QCOMPARE(TFrmAbout::AboutLines().size(), 61);
        TFrmAbout about;
        QCOMPARE(MemoOf(about)->toPlainText().split(QLatin1Char('\n')), TFrmAbout::AboutLines());
    }

    // Every line of the text against the design once: the quoted lines word
    // for word, the lines whose wording is the program's own by their shape.
    void everyLine()
    {
        // Empty needs zero length, StartsWith a prefix of the line, and Exact the whole line,
        // including any trailing space.
        enum TShape { Exact, Empty, StartsWith, Written };  // Written: any text, not empty
        struct TLine {
            TShape Shape;
            // The empty default lets an entry give only its shape; Empty and Written never read
            // Text.
            const char* Text = "";
        };
        const TLine design[] = {
            /*  1 */ {Exact, "The JPEG Quillon"},
            /*  2 */ {Written},
            /*  3 */ {Empty},
            /*  4 */ {StartsWith, "\""},  // and more below: the acknowledgement in quotes
            /*  5 */ {Empty},
            /*  6 */ {Written}, {Written}, {Written}, {Written}, {Written},
            /* 11 */ {Empty},
            /* 12 */ {Written}, {Written},
            /* 14 */ {Empty},
            /* 15 */ {StartsWith, "1."}, {Written}, {Written},
            /* 18 */ {Empty},
            /* 19 */ {StartsWith, "2."},
            /* 20 */ {Empty},
            /* 21 */ {StartsWith, "3."},
            /* 22 */ {Empty},
            /* 23 */ {Exact, "Very short usage notes:"},
            /* 24 */ {Empty},
            /* 25 */ {Exact, "Drop a file, any file, from a directory you want to include onto the"},
            /* 26 */ {Exact, "window. Repeat with other directories if needed. Optionally toggle"},
            /* 27 */ {Exact, "recursive searching if you do or do not want to include subdirectories."},
            /* 28 */ {Exact, "Select Perform filesearch."},
            /* 29 */ {Empty},
            /* 30 */ {Exact, "If you want to generate a verification list you can do so now. If you"},
            /* 31 */ {Exact, "want to verify files then read a verification list, same if you want"},
            /* 32 */ {Exact, "to edit existing descriptions before generation a verification list."},
            /* 33 */ {Empty},
            /* 34 */ {Exact, "For the rest: try out some options and functions and see what happens."},
            /* 35 */ {Exact, "The only dangerous thing is deletion of files that are incorrect after"},
            /* 36 */ {Exact, "having been verified. They will get deleted. If you do not want that"},
            /* 37 */ {Exact, "then select rename or add to name. Or simply do not execute any action. "},
            /* 38 */ {Empty},
            /* 39 */ {Exact, "Notes: "},
            /* 40 */ {Empty},
            /* 41 */ {Exact, "on fast machines it can occasionally happen that the menubar does"},
            /* 42 */ {Exact, "not get re-enabled when a thread is done. Just close the program "},
            /* 43 */ {Exact, "and try again."},
            /* 44 */ {Empty},
            /* 45 */ {Exact, "Since it is not to be considered complete the titlebars include the"},
            /* 46 */ {Exact, "date and time of generation. This is done to make it easy to check"},
            /* 47 */ {Exact, "whether or not a later release is available."},
            /* 48 */ {Empty},
            /* 49 */ {Written},
            /* 50 */ {Empty},
            /* 51 */ {Exact, "Release: BetaTest"},
            /* 52 */ {Exact, "Date: Apr 20, 1997"},
            /* 53 */ {StartsWith, "Homepage: http://www.example.org/"},
            /* 54 */ {Empty},
            /* 55 */ {Written}, {Written},
            /* 57 */ {Empty},
            /* 58 */ {Written}, {Written}, {Written}, {Written},
        };
        const QStringList lines = TFrmAbout::AboutLines();
        // Checked first so that indexing design by each line's position below stays in range.
        QCOMPARE(lines.size(), int(std::size(design)));
        for (int index = 0; index < lines.size(); ++index) {
            const QString& text = lines.at(index);
            const TLine& want = design[index];
            const QByteArray where = "line " + QByteArray::number(index + 1) + ": " + text.toUtf8();
            switch (want.Shape) {
            case Exact:
                QVERIFY2(text == QLatin1String(want.Text), where.constData());
                break;
            case Empty:
                QVERIFY2(text.isEmpty(), where.constData());
                break;
            case StartsWith:
                QVERIFY2(text.startsWith(QLatin1String(want.Text)), where.constData());
                break;
            case Written:
                QVERIFY2(!text.isEmpty(), where.constData());
                break;
            }
        }
        QVERIFY(lines.at(3).endsWith(QLatin1String("\".")));
        QVERIFY(lines.at(3).contains(QLatin1String("Independent JPEG Group")));
        // Any line that looks like an address or link must use the domain of the homepage line.
        for (const QString& text : lines)
            if (text.contains(QLatin1Char('@')) || text.contains(QLatin1String("http")))
                QVERIFY2(text.contains(QLatin1String("example.org")), qPrintable(text));
    }

    void window()
    {
        QWidget owner;
        // Passed as the caption, it must come back unchanged as the window title.
        const QString caption = QStringLiteral("The JPEG Quillon (beta release 24 September 1997 19:29)");
        WithOpenAbout(&owner, caption, [&](TFrmAbout& about) {
            QCOMPARE(about.windowTitle(), caption);
            QVERIFY(about.isModal());
            // The design's client area, grown with the font.
            const QSize size = TFontScale(about.font()).Size(QSize(492, 423));
            QCOMPARE(about.size(), size);
            QCOMPARE(about.minimumSize(), size);
            QCOMPARE(about.maximumSize(), size);
            const Qt::WindowFlags flags = about.windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
            QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
            QPlainTextEdit* memo = MemoOf(about);
            QVERIFY(memo);
            // A 5-pixel margin on each side: at the design's unscaled 492 by 423, the memo sits at
            // (5,5) with size 482 by 413.
            QCOMPARE(memo->geometry(), QRect(QPoint(5, 5), size - QSize(10, 10)));
            QVERIFY(memo->isReadOnly());
            QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            // Read-only, yet the text can be selected for copying.
            QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
        });
        // Once Execute has returned, the owner no longer has an About window among its children.
        QVERIFY(!owner.findChild<TFrmAbout*>());
    }

    // The title follows the opener's title of the moment, and a second
    // opening starts again at the top of the text.
    void freshOnEveryOpening()
    {
        QWidget owner;
        WithOpenAbout(&owner, QStringLiteral("first"), [](TFrmAbout& about) {
            QCOMPARE(about.windowTitle(), QStringLiteral("first"));
            QScrollBar* bar = MemoOf(about)->verticalScrollBar();
            // The text must be taller than the memo, or a scroll position of 0 in the second
            // opening would prove nothing.
            QVERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
        });
        WithOpenAbout(&owner, QStringLiteral("second"), [](TFrmAbout& about) {
            QCOMPARE(about.windowTitle(), QStringLiteral("second"));
            // The second window starts at the top rather than at the bottom where the first was
            // left.
            QCOMPARE(MemoOf(about)->verticalScrollBar()->value(), 0);
        });
        // Neither opening leaves an About window behind among the top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TFrmAbout*>(widget));
    }
};

// QTEST_MAIN creates the application object that widgets need, then runs each private slot as a
// test.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
