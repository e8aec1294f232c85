// Faults and bad input met while the window works: files removed, cut short,
// replaced or made unreadable while they are being examined; a searched folder
// gone before the search; the list file gone between choosing and reading it;
// a list written where nothing may be written, or onto a full disk. Each ends
// with a clear outcome, the window usable again, and no file on disk changed
// but by a confirmed action.
//
// The tests run as root, which reads and writes any file whatever its mode
// bits; a file is made unreadable by putting a folder in its place, and a
// folder unwritable by a small tmpfs remounted read-only. A full disk is such
// a tmpfs filled up, never /dev/full, since a list is written beside its
// target and renamed over it. Where mounting is not allowed those scenarios
// are skipped.
#include "listfiles.h"
#include "photocollection.h"
#include "seentexts.h"
#include "windowdriver.h"

#include "ui/models/filegridmodel.h"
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

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace SeenTexts;

namespace {

// A list of the photos as they are: every file reads back verified.
std::vector<TListLine> ListAsTheyAre(const TPhotoCollection& photos)
{
    std::vector<TListLine> lines;
    for (const TPhoto& p : photos.Photos())
        if (p.HeaderOk && !(p.Album == photos.AlbumB() && p.Name == QLatin1String(TPhotoCollection::DuplicateName)))
            lines.push_back({p.Name, p.Size, p.Width, p.Height, p.Crc32, QString()});
    return lines;
}

// A tmpfs of 64 KiB mounted over an empty folder for the life of the guard,
// so a scenario can make it read-only or fill it; unmounted on every way out
// of the scenario (lazily, so a file still open cannot keep it mounted).
class TScratchMount final {
public:
    explicit TScratchMount(const QString& folder)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted = QDir().mkpath(folder) &&
                    ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~TScratchMount()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    TScratchMount(const TScratchMount&) = delete;
    TScratchMount& operator=(const TScratchMount&) = delete;

    bool Mounted() const { return m_mounted; }
    bool MakeReadOnly()
    {
        return ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Writes a file that takes every block left; true once the disk is full.
    bool Fill()
    {
        const int fd = ::open((m_folder + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace

class TstE2EFaults : public QObject {
    Q_OBJECT

    // Every row's text in the error column, in grid order.
    static QStringList Statuses(const TWindowDriver& user) { return user.Column(TFileGridModel::gcError); }

private slots:
    void filesChangedDuringExamination()
    {
        // Large files that come first keep every examiner busy while the
        // album's photos wait their turn; they change in the meantime.
        QStringList large;
        for (int i = 0; i < std::max(2, QThread::idealThreadCount()); ++i)
            large << QStringLiteral("0BIG%1.JPG").arg(i);
        TPhotoCollection photos(large, int64_t(1) << 29);
        QVERIFY(photos.Valid());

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
        const QByteArray untouched = ListFiles::Load(same);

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
        QCOMPARE(ListFiles::Load(same), untouched);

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
        QVERIFY(user.DropFiles(photos.OneFileOfEachAlbum()));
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

    void listFileGoneBeforeReading()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        const QString good = photos.Root() + QStringLiteral("/good.TXT");
        const QString gone = photos.Root() + QStringLiteral("/gone.TXT");
        QVERIFY(ListFiles::Save(good, ListFiles::lfText, ListAsTheyAre(photos)));
        QVERIFY(ListFiles::Save(gone, ListFiles::lfText, ListAsTheyAre(photos)));
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        user.AnswerEveryBox(true);
        QVERIFY(user.Search(photos.OneFileOfEachAlbum()));
        QVERIFY(user.ReadList(w.MiReadCRClist, good));
        const QStringList verified = Statuses(user);
        const QString caption = w.windowTitle();
        const int listed = w.FCheckList.Count();
        const QString listPanel = user.Panel(1);

        // The list is chosen in the dialog and gone before it is read.
        w.FileDialogs.Answer = [gone](const TFileDialogRequest&) {
            QFile::remove(gone);
            return gone;
        };
        QMap<QString, QByteArray> onDisk = photos.OnDisk();
        onDisk.remove(QStringLiteral("gone.TXT"));
        QVERIFY(user.Pick(w.MiReadCRClist));
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(user.Asked().size(), 1);
        QCOMPARE(user.Asked()[0].Kind, TMessageDialogs::mdError);
        QVERIFY2(user.Asked()[0].Text.startsWith(gone + QStringLiteral(": ")), qPrintable(user.Asked()[0].Text));
        QVERIFY2(user.Asked()[0].Text.contains(QStringLiteral("No such file or directory")),
                 qPrintable(user.Asked()[0].Text));
        // The list read before is still loaded, and every file still shows
        // its status against it, as the counters do.
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(Statuses(user), verified);
        QCOMPARE(w.FCheckList.Count(), listed);
        QCOMPARE(user.Panel(1), listPanel);
        QVERIFY(w.MiMarkBadFiles->isEnabled());
        QCOMPARE(photos.OnDisk(), onDisk);

        // The window goes on: the good list reads as before.
        QVERIFY(user.ReadList(w.MiReadCRClist, good));
        QCOMPARE(Statuses(user), verified);
        QCOMPARE(user.Asked().size(), 1);
    }

    void listNotWritten_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<bool>("listThere");
        QTest::addColumn<QString>("message");

        QTest::addRow("read-only folder, new list") << false << false << "Read-only file system";
        QTest::addRow("read-only folder, over a list") << false << true << "Read-only file system";
        QTest::addRow("full disk, new list") << true << false << "No space left on device";
        QTest::addRow("full disk, over a list") << true << true << "No space left on device";
    }

    void listNotWritten()
    {
        QFETCH(bool, fullDisk);
        QFETCH(bool, listThere);
        QFETCH(QString, message);
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        user.AnswerEveryBox(true);
        QVERIFY(user.Search(photos.OneFileOfEachAlbum()));

        const QString folder = photos.Root() + QStringLiteral("/lists");
        TScratchMount disk(folder);
        if (!disk.Mounted())
            QSKIP("mounting a tmpfs is not allowed here");
        const QString target = folder + QStringLiteral("/album.CRC");
        if (listThere)
            QVERIFY(ListFiles::Save(target, ListFiles::lfText, ListAsTheyAre(photos)));
        QVERIFY(fullDisk ? disk.Fill() : disk.MakeReadOnly());
        const QMap<QString, QByteArray> onDisk = photos.OnDisk();

        user.ChooseFileInDialogs(target);
        QVERIFY(user.Pick(w.MiCRCchecklist));
        QVERIFY(user.WaitUntilIdle());
        QStringList asked;
        for (const TWindowDriver::TAsked& box : user.Asked())
            asked << box.Text;
        QCOMPARE(asked.size(), listThere ? 2 : 1);
        if (listThere)
            QCOMPARE(asked.front(), target + QStringLiteral(" already exists. Overwrite file?"));
        QCOMPARE(user.Asked().back().Kind, TMessageDialogs::mdError);
        QVERIFY2(asked.back().startsWith(target + QStringLiteral(": ")) && asked.back().contains(message),
                 qPrintable(asked.back()));
        // The list that was there is whole, and nothing was left beside it.
        QCOMPARE(photos.OnDisk(), onDisk);

        // The window goes on: a list written elsewhere is complete.
        user.Forget();
        const QString elsewhere = photos.Root() + QStringLiteral("/album.CRC");
        user.ChooseFileInDialogs(elsewhere);
        QVERIFY(user.Pick(w.MiCRCchecklist));
        QVERIFY(user.WaitUntilIdle());
        QVERIFY(user.Asked().isEmpty());
        const QByteArray written = ListFiles::Load(elsewhere);
        QVERIFY(written.startsWith("Generated by: The JPEG Quillon"));
        QVERIFY(written.contains("Count of files: 9"));
    }
};

QTEST_MAIN(TstE2EFaults)
#include "tst_e2e_faults.moc"
