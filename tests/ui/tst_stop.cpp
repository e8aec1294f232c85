// Stopping a search or an examination from the window: "&Stop" in the Open
// menu and Esc end the chain as closing the window would, keep every file
// examined so far whole, show the others as not examined, hide the gauge and
// leave the window at rest, ready for a new search that examines everything.
// Meanwhile status panel 0 has shown the bytes of the examination.
//
// The files are hard links to one JPEG file of a few megabytes (a picture
// with trailing bytes), so thousands of them cost one file's disk space and
// the page cache holds them all, yet the examination reads long enough for
// a stop to land in the middle of it.
#include "core/scratchdir.h"

#include "ui/models/filegridmodel.h"
#include "ui/models/fontscale.h"
#include "ui/frmrecurdir.h"
#include "ui/statuspanels.h"
#include "ui/trkgauge.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr int RestTimeout = 60000;
constexpr int FileCount = 2000;
constexpr size_t TrailingBytes = 4 << 20;

} // namespace

class TstStop final : public QObject {
    Q_OBJECT

private:
    ScratchDir m_scratch{spMemory};
    int64_t m_fileSize = 0;

    void Search(TFrmRecurDir& window)
    {
        window.WMDropFiles({m_scratch.Full("x")});
        window.MiPerformFileSearch->trigger();
    }
    // Every entry has its figures, all of one file, or none and reads as not
    // examined; returns how many have them.
    int ExaminedWhole(TFrmRecurDir& window)
    {
        int examined = 0;
        for (const auto& entry : window.FFileList) {
            if (!entry->Header) {
                if (entry->Status != fsUnchecked)
                    return -1;
                continue;
            }
            if (entry->Header->FUnreadable || entry->Header->FFileSize != m_fileSize || entry->Size != m_fileSize)
                return -1;
            ++examined;
        }
        return examined;
    }
    // Rows of the grid that show a file's dimensions and its examined size.
    int RowsShowingFigures(const TFrmRecurDir& window) const
    {
        const TGridRows& rows = window.SgFilesModel->Rows();
        int filled = 0;
        for (int row = 0; row < rows.Count(); ++row)
            if (rows.Row(row).Dimension == TGridRows::dsWidthHeight && rows.Row(row).DimensionA > 0 &&
                rows.Row(row).Size == m_fileSize)
                ++filled;
        return filled;
    }
    // Panel 0's text is whole inside the panel as laid out.
    static bool CaptionShowsWhole(const TFrmRecurDir& window)
    {
        const QString text = window.SbStatus->Text(0);
        const QLabel& label = *window.SbStatus->Label(0);
        const QFontMetrics metrics(label.font());
        const int indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2;
        return label.text() == text && metrics.horizontalAdvance(text) + indent <= label.contentsRect().width();
    }
    // Where the six counters sit in the status line.
    static QList<QRect> CounterPlaces(const TFrmRecurDir& window)
    {
        QList<QRect> places;
        for (int panel = 1; panel <= 6; ++panel)
            places << window.SbStatus->Label(panel)->geometry();
        return places;
    }
    // After a whole run panel 0 shows the fixed caption at its design width;
    // after a stop it says how far the examination got, whole, and the
    // counters say how many files were not examined.
    void VerifyAtRestAndUsable(TFrmRecurDir& window, bool stopped = false)
    {
        QTRY_VERIFY_WITH_TIMEOUT(window.AtRest(), RestTimeout);
        QVERIFY(!window.GgCRC->isVisible());
        QVERIFY(!window.MiStop->isEnabled());
        QVERIFY(window.MiPerformFileSearch->isEnabled());
        if (!stopped) {
            QCOMPARE(window.SbStatus->Text(0), QLatin1String(TFrmRecurDir::FixedStatusCaption));
            QCOMPARE(window.SbStatus->PanelWidth(0), TFontScale(window.font()).Width(155));
            QVERIFY(window.LbUnreadable->isHidden());
            // A run that ended says what came of it beside the counters.
            QVERIFY(!window.LbSummary->isHidden());
            QVERIFY(window.LbSummary->toolTip().endsWith(QLatin1String(" examined")));
            return;
        }
        // A stopped run has no summary: the caption says how far it got.
        QVERIFY(window.LbSummary->isHidden());
        const int examined = ExaminedWhole(window);
        const int total = int(window.FFileList.size());
        QTRY_COMPARE_WITH_TIMEOUT(window.SbStatus->Text(0),
                                  QStringLiteral("stopped: %1 of %2 examined").arg(examined).arg(total), RestTimeout);
        QTRY_VERIFY2(CaptionShowsWhole(window), qPrintable(window.SbStatus->Text(0)));
        QCOMPARE(window.LbUnreadable->isVisible(), examined < total);
        if (examined < total)
            QCOMPARE(window.LbUnreadable->text(), QStringLiteral("not examined: %1").arg(total - examined));
    }

private slots:
    void initTestCase()
    {
        const fs::path first = m_scratch.Full("f0000.jpg");
        fs::copy_file(QUILLON_TESTDATA_DIR "/libjpeg-turbo/testimages/testorig.jpg", first);
        std::ofstream(first, std::ios::binary | std::ios::app) << std::string(TrailingBytes, '\0');
        for (int i = 1; i < FileCount; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%04d.jpg", i);
            fs::create_hard_link(first, m_scratch.Full(name));
        }
        m_fileSize = int64_t(fs::file_size(first));
    }

    void stopIsTheLastOpenItemAndOnlyForARunningChain()
    {
        TFrmRecurDir window;
        const QList<QAction*> items = window.MiOpen->actions();
        QCOMPARE(items.last(), window.MiStop);
        QVERIFY(items.at(items.size() - 2)->isSeparator());
        QCOMPARE(window.MiStop->text(), QStringLiteral("S&top"));
        QCOMPARE(window.MiStop->shortcut(), QKeySequence(Qt::Key_Escape));
        QVERIFY(!window.MiStop->isEnabled());
    }

    void stopMidExamination_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addRow("Stop item") << false;
        QTest::addRow("Esc") << true;
    }
    void stopMidExamination()
    {
        QFETCH(bool, escape);
        TFrmRecurDir window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QSize size = window.size();
        const QList<QRect> places = CounterPlaces(window);
        Search(window);
        QVERIFY(window.MiStop->isEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(window.GgCRC->isVisible() && window.GgCRC->PercentDone() > 0, RestTimeout);
        // While the files are examined panel 0 tells their bytes, whole or
        // whole in its hint, in a window of the same size, and the counters
        // beside it stay where they were.
        QVERIFY2(window.SbStatus->Text(0).startsWith(QStringLiteral("examining ")),
                 qPrintable(window.SbStatus->Text(0)));
        QTRY_VERIFY2(CaptionShowsWhole(window) || window.SbStatus->Label(0)->toolTip() == window.SbStatus->Text(0),
                     qPrintable(window.SbStatus->Text(0)));
        QCOMPARE(window.size(), size);
        QCOMPARE(CounterPlaces(window), places);
        // The rows of the files examined so far show their figures while the
        // examination goes on.
        QTRY_VERIFY_WITH_TIMEOUT(RowsShowingFigures(window) > 0, RestTimeout);
        QVERIFY2(window.GgCRC->isVisible(), "the examination ended before a row filled in");
        QVERIFY(RowsShowingFigures(window) < FileCount);
        if (escape)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.MiStop->trigger();
        QVERIFY(!window.MiStop->isEnabled());

        VerifyAtRestAndUsable(window, true);
        QCOMPARE(int(window.FFileList.size()), FileCount);
        const int examined = ExaminedWhole(window);
        QVERIFY(examined > 0);
        QVERIFY2(examined < FileCount, "the stop came after the last file");

        // A list generated now would leave the unexamined files out: that is
        // asked before the file name, and cancelling asks nothing more.
        QStringList asked;
        bool answer = false;
        window.Dialogs.Answer = [&](TMessageDialogs::TKind, const QString& text) {
            asked << text;
            return answer;
        };
        const QString list = QString::fromStdString(m_scratch.Full(escape ? "esc.crc" : "stop.crc"));
        window.FileDialogs.Answer = [&](const TFileDialogRequest&) {
            asked << list;
            return list;
        };
        const QString question = QStringLiteral("The examination was stopped: %1 of %2 files were not examined and "
                                                "will be left out of the list. Generate the list anyway?")
                                     .arg(FileCount - examined)
                                     .arg(FileCount);
        window.MiCRCchecklist->trigger();
        QCOMPARE(asked, QStringList{question});
        // Going on writes the list, which leaves the unexamined files out and
        // says so, apart from files that could not be read.
        asked.clear();
        answer = true;
        QString warning;
        window.Dialogs.Answer = [&](TMessageDialogs::TKind kind, const QString& text) {
            asked << text;
            if (kind == TMessageDialogs::mdWarning)
                warning = text;
            return true;
        };
        window.MiCRCchecklist->trigger();
        QCOMPARE(asked.mid(0, 2), (QStringList{question, list}));
        QTRY_VERIFY_WITH_TIMEOUT(window.AtRest() && !warning.isEmpty(), RestTimeout);
        QVERIFY2(warning.endsWith(QStringLiteral("without %1 files: %1 were not examined (the examination was stopped).")
                                      .arg(FileCount - examined)),
                 qPrintable(warning));

        Search(window);
        VerifyAtRestAndUsable(window);
        QCOMPARE(ExaminedWhole(window), FileCount);
    }

    void stopDuringTheSearch()
    {
        TFrmRecurDir window;
        window.show();
        Search(window);
        window.MiStop->trigger();
        VerifyAtRestAndUsable(window, true);
        QCOMPARE(ExaminedWhole(window), 0);

        Search(window);
        VerifyAtRestAndUsable(window);
        QCOMPARE(ExaminedWhole(window), FileCount);
    }
};

QTEST_MAIN(TstStop)
#include "tst_stop.moc"
