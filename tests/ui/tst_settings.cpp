// What the window remembers between runs: one window's directories, pattern,
// options, list folders and geometry saved into settings of the test's own
// (a file in a temporary folder, never the user's), and a new window given
// them back, fields and check marks alike. Settings that hold nothing leave
// the design's start values.
#include "ui/frmrecurdir.h"
#include "ui/windowsettings.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TstSettings final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString SettingsFile() const { return m_dir.filePath(QStringLiteral("quillon.conf")); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(SettingsFile());
    }

    void rememberedBetweenRuns()
    {
        const std::vector<std::string> directories{"/photos/2023", "/photos/caf\xe9"};
        {
            TFrmRecurDir first;
            first.AddDirectories(directories);
            first.EdName->setText(QStringLiteral("*.jpeg"));
            for (QAction* item : {first.MiRecurseSubdirectories, first.MiDecodeImageData, first.MiShowChecksum, first.MiShowNameOnly, first.MiShowOnlyBadFiles,
                                  first.MiIncludeImageCRC, first.MiGenerateHTML, first.MiHTMLTables,
                                  first.MiMoveToTrash, first.MiDuplicateBySize, first.MiListIsCSV,
                                  first.MiUseBackground, first.MiSortSizeDesc})
                item->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(first.AtRest(), 20000);
            first.FListReadFolder = QStringLiteral("/lists/in");
            first.FListWrittenFolder = QStringLiteral("/lists/out");
            first.resize(900, 600);
            QSettings settings(SettingsFile(), QSettings::IniFormat);
            WindowSettings::Save(first, settings);
        }
        TFrmRecurDir second;
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        WindowSettings::Restore(second, settings);
        QTRY_VERIFY_WITH_TIMEOUT(second.AtRest(), 20000);
        QCOMPARE(second.DirectoryLines(), directories);
        QCOMPARE(second.EdName->text(), QStringLiteral("*.jpeg"));
        QCOMPARE(second.FRecurse, false);
        QCOMPARE(second.FDecodeImages, true);
        QCOMPARE(second.FSortOrder, soSizeDescending);
        QCOMPARE(second.FShownCheckKind, sfChecksum);
        QCOMPARE(second.FPathDisplay, pdNameOnly);
        QCOMPARE(second.FShowOnlyBad, true);
        QCOMPARE(second.FIncludeImageCRC, true);
        QVERIFY(second.MiGenerateHTML->isChecked());
        QVERIFY(second.MiHTMLTables->isChecked() && second.MiHTMLTables->isEnabled());
        QCOMPARE(second.SdListFilterIndex, 3);
        QCOMPARE(second.FMarkAction, maTrash);
        QVERIFY(second.MiDuplicateBySize->isChecked());
        QCOMPARE(second.FListFormat, lfCsv);
        QVERIFY(second.MiUseBackground->isChecked());
        QCOMPARE(second.FListReadFolder, QStringLiteral("/lists/in"));
        QCOMPARE(second.FListWrittenFolder, QStringLiteral("/lists/out"));
        QCOMPARE(second.size(), QSize(900, 600));
        // No list is loaded at start, so no read command is marked.
        QVERIFY(!second.MiReadCRClist->isChecked());
    }

    // Empty settings (a first run, or after --reset) change nothing.
    void nothingRememberedLeavesTheDefaults()
    {
        TFrmRecurDir plain;
        TFrmRecurDir restored;
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        WindowSettings::Restore(restored, settings);
        QVERIFY(restored.DirectoryLines().empty());
        QCOMPARE(restored.EdName->text(), QStringLiteral("*.JPG*"));
        for (QAction* item : plain.findChildren<QAction*>()) {
            if (item->objectName().isEmpty())
                continue;
            const QAction* other = restored.findChild<QAction*>(item->objectName());
            QVERIFY(other);
            QCOMPARE(other->isChecked(), item->isChecked());
        }
        QCOMPARE(restored.size(), plain.size());
    }
};

QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
