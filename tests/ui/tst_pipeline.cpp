// The work pipeline on the real window: a search over a temporary copy of
// shared JPEG files runs the whole chain (search, sort, verification,
// examination, final verification) through the Qt host, with the status panel
// texts, the commands and the gauge as the user sees them, and the window
// closes cleanly while passes run.
#include "ui/models/filegridmodel.h"
#include "ui/frmrecurdir.h"
#include "ui/statuspanels.h"
#include "ui/trkgauge.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int RestTimeout = 20000;

QString SharedJpeg(const char* name)
{
    return QStringLiteral(QUILLON_TESTDATA_DIR "/libjpeg-turbo/testimages/") + QLatin1String(name);
}

// Counts how often a widget is shown and hidden.
class TShowCounter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Shown += event->type() == QEvent::Show;
        Hidden += event->type() == QEvent::Hide;
        return QObject::eventFilter(watched, event);
    }
    int Shown = 0;
    int Hidden = 0;
};

} // namespace

class TstPipeline final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    void Copy(const char* source, const QString& target)
    {
        const QString path = m_dir.filePath(target);
        QDir().mkpath(QFileInfo(path).path());
        QVERIFY(QFile::copy(SharedJpeg(source), path));
    }
    // Lists dir (relative to the temporary tree) as a dropped file of it would.
    void ListDirectory(TFrmRecurDir& window, const QString& dir)
    {
        window.WMDropFiles({QFile::encodeName(m_dir.filePath(dir) + QStringLiteral("/x")).toStdString()});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Copy("testorig.jpg", QStringLiteral("one/a.jpg"));
        Copy("testorig.jpg", QStringLiteral("one/sub/A.JPG"));
        Copy("testimgint.jpg", QStringLiteral("two/b.jpg"));
        Copy("testimgari.jpg", QStringLiteral("two/c.jpg.bad"));
    }

    void searchRunsTheWholeChain()
    {
        TFrmRecurDir window;
        window.show();
        TShowCounter gauge;
        window.GgCRC->installEventFilter(&gauge);
        ListDirectory(window, QStringLiteral("one"));
        ListDirectory(window, QStringLiteral("two"));

        window.MiPerformFileSearch->trigger();
        QCOMPARE(window.SbStatus->Text(0), QStringLiteral("searching directories"));
        QVERIFY(window.Busy());
        QVERIFY(!window.MiPerformFileSearch->isEnabled());
        QVERIFY(!window.MiSortName->isEnabled());
        QVERIFY(window.MiDuplicateByName->isEnabled());  // stays available

        QTRY_VERIFY_WITH_TIMEOUT(window.AtRest(), RestTimeout);
        QCOMPARE(window.SbStatus->Text(0), QLatin1String(TFrmRecurDir::FixedStatusCaption));
        // Without a list every file is examined, none compared.
        QCOMPARE(window.LbSummary->toolTip(), QStringLiteral("%1 examined").arg(window.FFileList.size()));
        QVERIFY(window.MiPerformFileSearch->isEnabled());
        QVERIFY(window.MiSortName->isEnabled());
        QVERIFY(!window.GgCRC->isVisibleTo(&window));
        QCOMPARE(gauge.Shown, 1);
        QCOMPARE(gauge.Hidden, 1);
        QCOMPARE(window.GgCRC->Progress(), 100);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        QCOMPARE(int(window.FFileList.size()), 4);
        QStringList names;
        for (const auto& entry : window.FFileList) {
            names << QFile::decodeName(QByteArray::fromStdString(entry->Name));
            QVERIFY(entry->Header);
            QCOMPARE(entry->Status, uint8_t(fsUnchecked));
        }
        // Sorted on full pathnames, the order at start.
        QCOMPARE(names, (QStringList{"a.jpg", "A.JPG", "b.jpg", "c.jpg.bad"}));
        QCOMPARE(window.SbStatus->Text(2), QStringLiteral("count: 4"));
    }

    void sortOrderChangeDisablesCommandsUntilSorted()
    {
        TFrmRecurDir window;
        ListDirectory(window, QStringLiteral("."));
        window.MiPerformFileSearch->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(window.AtRest(), RestTimeout);

        window.MiSortPath->trigger();  // the current order: nothing happens
        QVERIFY(window.MiPerformFileSearch->isEnabled());

        window.MiSortSizeDesc->trigger();
        QCOMPARE(window.FSortOrder, uint8_t(4));
        QCOMPARE(window.SbStatus->Text(0), QStringLiteral("sorting files"));
        QVERIFY(!window.MiPerformFileSearch->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(window.MiPerformFileSearch->isEnabled() && window.AtRest(), RestTimeout);
        QCOMPARE(window.SbStatus->Text(0), QLatin1String(TFrmRecurDir::FixedStatusCaption));
        for (size_t i = 1; i < window.FFileList.size(); ++i)
            QVERIFY(window.FFileList[i - 1]->Size >= window.FFileList[i]->Size);

        // The column headings sort as the sorting options do, the second
        // click the other way round, and the menu's radio mark follows.
        const struct {
            int Column;
            QAction* Item;
            int Order;
        } clicks[] = {
            {TFileGridModel::gcSize, window.MiSortSizeAsc, soSizeAscending},
            {TFileGridModel::gcSize, window.MiSortSizeDesc, soSizeDescending},
            {TFileGridModel::gcFileName, window.MiSortPath, soFullPath},
            {TFileGridModel::gcFileName, window.MiSortName, soNameThenPath},
            {TFileGridModel::gcCheckFigure, window.MiSortName, soNameThenPath},  // no order of its own
        };
        QHeaderView* headings = window.SgFiles->horizontalHeader();
        for (const auto& click : clicks) {
            const QPoint at(headings->sectionViewportPosition(click.Column) + 5, headings->height() / 2);
            QTest::mouseClick(headings->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(window.FSortOrder, uint8_t(click.Order));
            QVERIFY(click.Item->isChecked());
            QTRY_VERIFY_WITH_TIMEOUT(window.MiPerformFileSearch->isEnabled() && window.AtRest(), RestTimeout);
        }
    }

    void duplicateModeDuringTheSearchCountsAtTheEnd()
    {
        TFrmRecurDir window;
        ListDirectory(window, QStringLiteral("one"));
        window.MiPerformFileSearch->trigger();
        window.MiDuplicateByName->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(window.AtRest(), RestTimeout);
        QCOMPARE(window.FDuplicateCount, 1);
        QCOMPARE(window.SbStatus->Text(6), QStringLiteral("dupes: 1"));

        // A new search shows 0 again, whatever mode is chosen.
        window.MiPerformFileSearch->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(window.AtRest(), RestTimeout);
        QCOMPARE(window.FDuplicateCount, 0);
    }

    void checkFilesizesVerifiesAtOnce()
    {
        TFrmRecurDir window;
        window.MiCheckFilesizes->trigger();
        QCOMPARE(window.FCheckSizes, false);
        QTRY_VERIFY_WITH_TIMEOUT(window.AtRest(), RestTimeout);
        QVERIFY(window.MiPerformFileSearch->isEnabled());
    }

    void closingMidPassEndsEveryThread()
    {
        for (int i = 0; i < 200; ++i)
            Copy("testorig.jpg", QStringLiteral("many/f%1.jpg").arg(i));
        for (int wait : {0, 5, 30}) {
            auto window = std::make_unique<TFrmRecurDir>();
            ListDirectory(*window, QStringLiteral("many"));
            window->MiPerformFileSearch->trigger();
            window->MiDuplicateBySize->trigger();
            QTest::qWait(wait);
            window.reset();  // joins every thread before the lists go
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

QTEST_MAIN(TstPipeline)
#include "tst_pipeline.moc"
