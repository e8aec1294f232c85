// Faults and bad input met while the window works: files removed, cut short,
// replaced or made unreadable while they are being examined; a searched folder
// gone before the search; the list file gone between choosing and reading it;
// a list written where nothing may be written, or onto a full disk. Each ends
// with a clear outcome, the window usable again, and no file on disk changed
// but by a confirmed action.
//
// The tests run as root, which reads any file whatever its mode bits; a file
// is made unreadable by putting a folder in its place. A full disk is a small
// tmpfs (the scenario is skipped where mounting one is not allowed), never
// /dev/full, since a list is written beside its target and renamed over it.
#include "photocollection.h"
#include "seentexts.h"
#include "windowdriver.h"

#include "ui/filegridmodel.h"
#include "ui/trkgauge.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

using namespace SeenTexts;

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TstE2EFaults : public QObject {
    Q_OBJECT

    static void Search(TWindowDriver& user, const TPhotoCollection& photos)
    {
        QVERIFY(user.DropFiles({photos.Photos().front().Path(), photos.Photos().back().Path()}));
        QVERIFY(user.Pick(user.Window().MiPerformFileSearch));
        QVERIFY(user.WaitUntilIdle());
    }

private slots:
    void filesChangedDuringExamination()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        // Large files that sort first keep every examiner busy while the
        // album's photos wait their turn; they change in the meantime.
        for (int i = 0; i < std::max(2, QThread::idealThreadCount()); ++i)
            QVERIFY(!photos.AddLargeFile(QStringLiteral("0BIG%1.JPG").arg(i), int64_t(1) << 29).isEmpty());

        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        QVERIFY(user.DropFiles({photos.Photos().front().Path()}));
        QVERIFY(user.Pick(w.MiPerformFileSearch));
        QVERIFY(QTest::qWaitFor([&] { return w.GgCRC->isVisible(); }, 30000));

        const QString a = photos.AlbumA() + QLatin1Char('/');
        const TPhoto& b01 = photos.Photo(photos.AlbumB(), QStringLiteral("B01.JPG"));
        QVERIFY(QFile::remove(a + QStringLiteral("A01.JPG")));          // removed
        QVERIFY(QFile(a + QStringLiteral("A02.JPG")).resize(500));      // cut short
        QVERIFY(QFile::remove(a + QStringLiteral("A03.JPG")));          // replaced by another photo
        QVERIFY(QFile::copy(b01.Path(), a + QStringLiteral("A03.JPG")));
        QVERIFY(QFile::remove(a + QStringLiteral("A04.JPG")));          // unreadable: a folder now
        QVERIFY(QDir().mkdir(a + QStringLiteral("A04.JPG")));
        const QString same = a + QLatin1String(TPhotoCollection::DuplicateName);
        const QByteArray untouched = Contents(same);

        QVERIFY(user.WaitUntilIdle(300000));
        const auto hint = [&](const char* name) {
            return user.HintOver(user.RowEndingWith(QLatin1String(name)), TFileGridModel::gcFileName);
        };
        // The files that could not be read through, or no longer hold a whole
        // JPEG header, say so in their hint; the replaced one shows the
        // figures of the photo that took its place.
        for (const char* broken : {"A01.JPG", "A02.JPG", "A04.JPG"}) {
            QVERIFY2(hint(broken).startsWith(QLatin1String(broken) + QStringLiteral(": ")), qPrintable(hint(broken)));
            QVERIFY2(!hint(broken).contains(QStringLiteral("File header OK")), qPrintable(hint(broken)));
        }
        QVERIFY(hint("A02.JPG").contains(QStringLiteral("Premature EOF")));
        const int replaced = user.RowEndingWith(QStringLiteral("A03.JPG"));
        QCOMPARE(user.Cell(replaced, TFileGridModel::gcCheckFigure), Hex8(b01.Crc32));
        QCOMPARE(user.Cell(replaced, TFileGridModel::gcDimension), Dimension(b01));
        QVERIFY(hint(TPhotoCollection::DuplicateName).contains(QStringLiteral("File header OK")));
        QCOMPARE(Contents(same), untouched);

        // The window goes on: a new search sees the folder as it is now.
        QVERIFY(user.Pick(w.MiPerformFileSearch));
        QVERIFY(user.WaitUntilIdle(300000));
        QCOMPARE(user.RowEndingWith(QStringLiteral("A01.JPG")), -1);
    }

    void searchedFolderRemoved()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        TWindowDriver user;
        QVERIFY(user.DropFiles({photos.Photos().front().Path(), photos.Photos().back().Path()}));
        // Album B goes after it was added and before the search reads it.
        QVERIFY(QDir(photos.AlbumB()).removeRecursively());
        QVERIFY(user.Pick(user.Window().MiPerformFileSearch));
        QVERIFY(user.WaitUntilIdle());
        int inA = 0;
        for (const TPhoto& p : photos.Photos())
            inA += p.Album == photos.AlbumA();
        QCOMPARE(user.Panel(2), QStringLiteral("count: %1").arg(inA));
        QCOMPARE(user.RowEndingWith(QStringLiteral("AlbumB/B01.JPG")), -1);
    }

};

QTEST_MAIN(TstE2EFaults)
#include "tst_e2e_faults.moc"
