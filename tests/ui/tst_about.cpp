// The About window: its fixed text, line for line where the wording is the
// program's own, and the window itself as the user meets it: modal, fixed in
// size, titled after its opener, fresh on every opening and gone after it.
#include "ui/fontscale.h"
#include "ui/frmabout.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include <functional>

namespace {

// Runs Inspect on the About window while Execute holds it open, then closes it.
void WithOpenAbout(QWidget* owner, const QString& caption, const std::function<void(TFrmAbout&)>& Inspect)
{
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TFrmAbout*>(QApplication::activeModalWidget());
        QVERIFY(about);
        Inspect(*about);
        inspected = true;
        about->close();
    });
    TFrmAbout::Execute(owner, caption);
    QVERIFY(inspected);
}

QPlainTextEdit* MemoOf(TFrmAbout& about) { return about.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")); }

}  // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void lineCount()
    {
        QCOMPARE(TFrmAbout::AboutLines().size(), 61);
        TFrmAbout about;
        QCOMPARE(MemoOf(about)->toPlainText().split(QLatin1Char('\n')), TFrmAbout::AboutLines());
    }

    void exactLines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addRow("1") << 1 << "The JPEG Quillon";
        QTest::addRow("3") << 3 << "";
        QTest::addRow("23") << 23 << "Very short usage notes:";
        QTest::addRow("25") << 25 << "Drop a file, any file, from a directory you want to include onto the";
        QTest::addRow("28") << 28 << "Select Perform filesearch.";
        QTest::addRow("32") << 32 << "to edit existing descriptions before generation a verification list.";
        QTest::addRow("37 keeps its blank") << 37
                                            << "then select rename or add to name. Or simply do not execute any action. ";
        QTest::addRow("39 keeps its blank") << 39 << "Notes: ";
        QTest::addRow("41") << 41 << "on fast machines it can occasionally happen that the menubar does";
        QTest::addRow("42 keeps its blank") << 42 << "not get re-enabled when a thread is done. Just close the program ";
        QTest::addRow("47") << 47 << "whether or not a later release is available.";
        QTest::addRow("51") << 51 << "Release: BetaTest";
        QTest::addRow("52") << 52 << "Date: Apr 20, 1997";
    }
    void exactLines()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        QCOMPARE(TFrmAbout::AboutLines().at(line - 1), text);
    }

    // The empty lines that separate the paragraphs, and the shape of the lines
    // whose wording is our own.
    void layoutOfTheText()
    {
        const QStringList lines = TFrmAbout::AboutLines();
        for (int line : {3, 5, 11, 14, 18, 20, 22, 24, 29, 33, 38, 40, 44, 48, 50, 54, 57})
            QVERIFY2(lines.at(line - 1).isEmpty(), qPrintable(QString::number(line)));
        QVERIFY(lines.at(3).startsWith(QLatin1Char('"')) && lines.at(3).endsWith(QLatin1String("\".")));
        QVERIFY(lines.at(3).contains(QLatin1String("Independent JPEG Group")));
        QVERIFY(lines.at(14).startsWith(QLatin1String("1.")));
        QVERIFY(lines.at(18).startsWith(QLatin1String("2.")));
        QVERIFY(lines.at(20).startsWith(QLatin1String("3.")));
        QVERIFY(lines.at(52).startsWith(QLatin1String("Homepage: http://www.example.org/")));
        for (int line = 58; line <= 61; ++line)
            QVERIFY(!lines.at(line - 1).isEmpty());
        for (const QString& text : lines)
            if (text.contains(QLatin1Char('@')) || text.contains(QLatin1String("http")))
                QVERIFY2(text.contains(QLatin1String("example.org")), qPrintable(text));
    }

    void window()
    {
        QWidget owner;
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
            QCOMPARE(memo->geometry(), QRect(QPoint(5, 5), size - QSize(10, 10)));
            QVERIFY(memo->isReadOnly());
            QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            // Read-only, yet the text can be selected for copying.
            QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
        });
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
            QVERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
        });
        WithOpenAbout(&owner, QStringLiteral("second"), [](TFrmAbout& about) {
            QCOMPARE(about.windowTitle(), QStringLiteral("second"));
            QCOMPARE(MemoOf(about)->verticalScrollBar()->value(), 0);
        });
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TFrmAbout*>(widget));
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
