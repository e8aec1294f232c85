// The window as a user first meets it: what it shows at start, adding the two
// album folders by dragging files from a file manager, clearing them again,
// the About window, and closing. Runs on a real X server where there is one.
#include "photocollection.h"
#include "windowdriver.h"

#include "ui/models/filegridmodel.h"
#include "ui/trkgauge.h"
#include "ui/frmabout.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

class TstE2EWindow : public QObject {
    Q_OBJECT

    TPhotoCollection m_photos;

    QStringList Directories(TWindowDriver& user)
    {
        QStringList lines;
        for (int i = 0; i < user.Window().LbPaths->count(); ++i)
            lines << user.Window().LbPaths->item(i)->text();
        return lines;
    }

private slots:
    void initTestCase() { QVERIFY(m_photos.Valid()); }

    void startsEmptyAndReady()
    {
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        QCOMPARE(w.windowTitle(), QStringLiteral("The JPEG Quillon (beta release 24 September 1997 19:29)"));
        QCOMPARE(user.Panel(0), QLatin1String(TFrmRecurDir::FixedStatusCaption));
        const QStringList counters{"list: 0", "count: 0", "bad: 0", "want: 0", "other: 0", "dupes: 0"};
        for (int panel = 1; panel <= 6; ++panel)
            QCOMPARE(user.Panel(panel), counters[panel - 1]);
        QStringList headings;
        for (int column = 0; column < TFileGridModel::gcColumnCount; ++column)
            headings << w.SgFiles->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"filename", "dimension", "size", "CRC-32", "error", "comment"}));
        // One empty row under the headings, and no gauge until files are examined.
        QCOMPARE(user.RowCount(), 1);
        QCOMPARE(user.Cell(0, TFileGridModel::gcFileName), QString());
        QVERIFY(!w.GgCRC->isVisible());
        QCOMPARE(w.EdName->text(), QStringLiteral("*.JPG*"));
        // Nothing to mark or rename before a list is loaded; searching is possible.
        QVERIFY(!w.MiMarkBadFiles->isEnabled());
        QVERIFY(!w.MiRenameToList->isEnabled());
        QVERIFY(w.MiPerformFileSearch->isEnabled());
    }

    void dropsAddEachAlbumOnce()
    {
        TWindowDriver user;
        const TPhoto& a = m_photos.Photos().front();
        const QString b = m_photos.AlbumB() + QLatin1Char('/') + QLatin1String(TPhotoCollection::DuplicateName);
        // A file from album A, then a file from album B together with another
        // file from album A: each folder is listed once, in the order dropped.
        QVERIFY(user.DropFiles({a.Path()}));
        QVERIFY(user.DropFiles({b, m_photos.Photos()[1].Path()}));
        QCOMPARE(Directories(user), (QStringList{m_photos.AlbumA(), m_photos.AlbumB()}));
        QCOMPARE(QString::fromStdString(user.Window().FCommonPath), m_photos.Root());

        // Dropping a folder adds the folder that holds it.
        TWindowDriver second;
        QVERIFY(second.DropFiles({m_photos.AlbumB()}));
        QCOMPARE(Directories(second), QStringList{m_photos.Root()});
    }

    void clearDirectoryList()
    {
        TWindowDriver user;
        QVERIFY(user.DropFiles({m_photos.Photos().front().Path(), m_photos.Photos().back().Path()}));
        QCOMPARE(Directories(user).size(), 2);
        QVERIFY(user.Pick(user.Window().MiClearDirectories));
        QVERIFY(Directories(user).isEmpty());
        // A new drop after clearing starts a fresh list.
        QVERIFY(user.DropFiles({m_photos.Photos().back().Path()}));
        QCOMPARE(Directories(user), QStringList{m_photos.AlbumB()});
    }

    void aboutWindow()
    {
        TWindowDriver user;
        QString title;
        QString firstLine;
        user.WhenModalShown([&](QWidget* modal) {
            title = modal->windowTitle();
            if (auto* memo = modal->findChild<QPlainTextEdit*>())
                firstLine = memo->toPlainText().section(QLatin1Char('\n'), 0, 0);
            TWindowDriver::Screenshot(modal, QStringLiteral("about"));
            modal->close();
        });
        QVERIFY(user.Pick(user.Window().MiAbout));
        QVERIFY(user.Handled());
        QCOMPARE(title, user.Window().windowTitle());
        QCOMPARE(firstLine, QStringLiteral("The JPEG Quillon"));
        // Closed and gone: the main window takes input again.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(user.Window().isEnabled());
    }

    void closeWhileIdle()
    {
        TWindowDriver user;
        QVERIFY(user.DropFiles({m_photos.Photos().front().Path()}));
        user.CloseWindow();
        QVERIFY(!user.WindowOpen());
    }
};

QTEST_MAIN(TstE2EWindow)
#include "tst_e2e_window.moc"
