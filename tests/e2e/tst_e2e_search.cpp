// The file search as a user runs it: two albums dropped, "&Perform
// filesearch", the phases in status panel 0 and the gauge while it runs, then
// every file in the grid with its dimensions, size and CRC-32; the sort orders
// and duplicate modes; and closing the window while a pass is under way.
#include "photocollection.h"
#include "seentexts.h"
#include "windowdriver.h"

#include "ui/models/filegridmodel.h"
#include "ui/trkgauge.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QFileInfo>
#include <QtTest>

#include <algorithm>
#include <map>

using namespace SeenTexts;

class TstE2ESearch : public QObject {
    Q_OBJECT

    // Drops a file of each album and runs a search to its end.
    static void SearchBothAlbums(TWindowDriver& user, const TPhotoCollection& photos)
    {
        QVERIFY(user.Search(photos.OneFileOfEachAlbum()));
    }

    // The shown names in grid order.
    static QStringList Names(TWindowDriver& user) { return user.Column(TFileGridModel::gcFileName); }

    static QStringList NamesSortedBy(const TPhotoCollection& photos,
                                     bool (*before)(const TPhoto&, const TPhoto&))
    {
        std::vector<TPhoto> sorted = photos.Photos();
        std::sort(sorted.begin(), sorted.end(), before);
        QStringList names;
        for (const TPhoto& p : sorted)
            names << ShownName(photos, p);
        return names;
    }

    static int Fold(const QString& a, const QString& b)
    {
        return QString::compare(a, b, Qt::CaseInsensitive);
    }
    static bool ByPathThenName(const TPhoto& a, const TPhoto& b)
    {
        const int path = Fold(a.Album, b.Album);
        return path != 0 ? path < 0 : Fold(a.Name, b.Name) < 0;
    }
    static bool ByNameThenPath(const TPhoto& a, const TPhoto& b)
    {
        const int name = Fold(a.Name, b.Name);
        return name != 0 ? name < 0 : Fold(a.Album, b.Album) < 0;
    }
    static bool BySizeUp(const TPhoto& a, const TPhoto& b)
    {
        return a.Size != b.Size ? a.Size < b.Size : ByNameThenPath(a, b);
    }
    static bool BySizeDown(const TPhoto& a, const TPhoto& b)
    {
        return a.Size != b.Size ? a.Size > b.Size : ByNameThenPath(a, b);
    }

private slots:
    void searchShowsEveryFileExamined()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        // A large file keeps the examination busy long enough to be watched.
        QVERIFY(!photos.AddLargeFile(QStringLiteral("LARGE.JPG"), int64_t(256) << 20).isEmpty());
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        QVERIFY(user.DropFiles({photos.Photos().front().Path(), photos.Photos().back().Path()}));

        user.WatchProgress();
        QVERIFY(user.Pick(w.MiPerformFileSearch));
        // While the passes run the search cannot be started again.
        QVERIFY(!w.MiPerformFileSearch->isEnabled());
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(user.PhasesSeen().front(), QStringLiteral("searching directories"));
        QVERIFY2(user.PhasesSeen().contains(QStringLiteral("sorting files")),
                 qPrintable(user.PhasesSeen().join(QLatin1Char('|'))));
        QCOMPARE(user.PhasesSeen().back(), QLatin1String(TFrmRecurDir::FixedStatusCaption));
        QVERIFY(user.GaugeSeen());
        QVERIFY(!w.GgCRC->isVisible());

        const int files = int(photos.Photos().size()) + 1;
        QCOMPARE(user.RowCount(), files);
        QCOMPARE(user.Panel(2), QStringLiteral("count: %1").arg(files));
        QCOMPARE(user.Panel(3), QStringLiteral("bad: 0"));
        QCOMPARE(user.Panel(5), QStringLiteral("other: %1").arg(files));
        for (const TPhoto& photo : photos.Photos()) {
            const int row = user.RowEndingWith(ShownName(photos, photo));
            QVERIFY2(row >= 0, qPrintable(photo.Name));
            QCOMPARE(user.Cell(row, TFileGridModel::gcFileName), ShownName(photos, photo));
            QCOMPARE(user.Cell(row, TFileGridModel::gcSize).trimmed(), Thousands(photo.Size));
            QCOMPARE(user.Cell(row, TFileGridModel::gcCheckFigure), Hex8(photo.Crc32));
            QCOMPARE(user.Cell(row, TFileGridModel::gcError), QStringLiteral("-"));
            if (photo.HeaderOk)
                QCOMPARE(user.Cell(row, TFileGridModel::gcDimension), Dimension(photo));
        }
        // The hint over a file names it with the header scan's message.
        const TPhoto& good = photos.Photos().front();
        QVERIFY(user.HintOver(user.RowEndingWith(ShownName(photos, good)), TFileGridModel::gcFileName)
                    .startsWith(good.Name + QStringLiteral(": File header OK\r\ndensity is X = ")));
        const int large = user.RowEndingWith(QStringLiteral("LARGE.JPG"));
        QCOMPARE(user.Cell(large, TFileGridModel::gcSize).trimmed(), Thousands(int64_t(256) << 20));

        // The other check figures, as the display options show them.
        QVERIFY(user.Pick(w.MiShowChecksum));
        QCOMPARE(w.SgFiles->model()->headerData(TFileGridModel::gcCheckFigure, Qt::Horizontal).toString(),
                 QStringLiteral("checksum"));
        const TPhoto& first = photos.Photos().front();
        QCOMPARE(user.Cell(user.RowEndingWith(ShownName(photos, first)), TFileGridModel::gcCheckFigure),
                 Hex8(first.Checksum));
        QVERIFY(user.Pick(w.MiShow32KChecksum));
        QCOMPARE(user.Cell(user.RowEndingWith(ShownName(photos, first)), TFileGridModel::gcCheckFigure),
                 Hex8(first.Checksum32K));
        QVERIFY(user.Pick(w.MiShowNameOnly));
        QCOMPARE(user.Cell(user.RowEndingWith(first.Name), TFileGridModel::gcFileName), first.Name);
    }

    void sortOrders()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        SearchBothAlbums(user, photos);
        QCOMPARE(Names(user), NamesSortedBy(photos, ByPathThenName));

        const struct {
            QAction* Item;
            bool (*Before)(const TPhoto&, const TPhoto&);
        } orders[] = {
            {w.MiSortSizeAsc, BySizeUp},
            {w.MiSortSizeDesc, BySizeDown},
            {w.MiSortName, ByNameThenPath},
            {w.MiSortPath, ByPathThenName},
        };
        for (const auto& order : orders) {
            user.WatchProgress();
            QVERIFY(user.Pick(order.Item));
            QVERIFY(user.WaitUntilIdle());
            QVERIFY(user.PhasesSeen().contains(QStringLiteral("sorting files")));
            QCOMPARE(Names(user), NamesSortedBy(photos, order.Before));
        }
        // Choosing the order already in force starts nothing.
        QVERIFY(user.Pick(w.MiSortPath));
        QCOMPARE(user.Panel(0), QLatin1String(TFrmRecurDir::FixedStatusCaption));
        QVERIFY(w.MiPerformFileSearch->isEnabled());
    }

    void duplicateModes()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        SearchBothAlbums(user, photos);
        QCOMPARE(user.Panel(6), QStringLiteral("dupes: 0"));

        const auto flagged = [&] {
            QStringList names;
            for (int row = 0; row < user.RowCount(); ++row) {
                const QModelIndex cell = w.SgFiles->model()->index(row, TFileGridModel::gcFileName);
                if (cell.data(TFileGridModel::DuplicateFlagsRole).toInt() != 0)
                    names << cell.data().toString();
            }
            return names;
        };
        // What each mode must flag, worked out from the photos: every file
        // that shares its name (or size) with another, in grid order, and the
        // count of files beyond the first of each group.
        const auto expected = [&](auto key) {
            QStringList names;
            int count = 0;
            std::vector<TPhoto> sorted = photos.Photos();
            std::sort(sorted.begin(), sorted.end(), ByPathThenName);
            for (const TPhoto& p : sorted) {
                const auto same = std::count_if(sorted.begin(), sorted.end(),
                                                [&](const TPhoto& q) { return key(q) == key(p); });
                if (same > 1)
                    names << ShownName(photos, p);
            }
            std::map<QString, int> groups;
            for (const TPhoto& p : sorted)
                ++groups[key(p)];
            for (const auto& [k, n] : groups)
                count += n - 1;
            return std::make_pair(names, count);
        };
        const auto byName = expected([](const TPhoto& p) { return p.Name.toUpper(); });
        const auto bySize = expected([](const TPhoto& p) { return QString::number(p.Size); });
        QCOMPARE(byName.first, (QStringList{"AlbumA/SAME.JPG", "AlbumB/SAME.JPG"}));

        const struct {
            QAction* Mode;
            QStringList Flagged;
            int Count;
        } modes[] = {
            {w.MiDuplicateByName, byName.first, byName.second},
            {w.MiDuplicateBySize, bySize.first, bySize.second},
            {w.MiDuplicateNone, {}, 0},
            // A mode chosen again runs again.
            {w.MiDuplicateNone, {}, 0},
        };
        for (const auto& mode : modes) {
            QVERIFY(user.Pick(mode.Mode));
            QVERIFY(mode.Mode->isChecked());
            QVERIFY(user.WaitUntilIdle());
            QCOMPARE(flagged(), mode.Flagged);
            QCOMPARE(user.Panel(6), QStringLiteral("dupes: %1").arg(mode.Count));
            // Duplicates are drawn on yellow, and only they.
            for (int row = 0; row < user.RowCount(); ++row) {
                const bool yellow = user.CellBackground(row, TFileGridModel::gcSize) == QColor(255, 255, 0);
                QCOMPARE(yellow, mode.Flagged.contains(user.Cell(row, TFileGridModel::gcFileName)));
            }
        }
        // A new search clears the marks, whatever mode is chosen.
        QVERIFY(user.Pick(w.MiDuplicateByName));
        QVERIFY(user.WaitUntilIdle());
        QVERIFY(user.Pick(w.MiPerformFileSearch));
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(flagged(), QStringList());
        QCOMPARE(user.Panel(6), QStringLiteral("dupes: 0"));
    }

    void emptySearchComesBackToIdle()
    {
        QTemporaryDir empty;
        TWindowDriver user;
        const QString lone = empty.path() + QStringLiteral("/notes.txt");
        QFile(lone).open(QIODevice::WriteOnly);
        QVERIFY(user.DropFiles({lone}));
        QVERIFY(user.Pick(user.Window().MiPerformFileSearch));
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(user.RowCount(), 1);
        QCOMPARE(user.Panel(2), QStringLiteral("count: 0"));
    }

    void closeDuringExamination()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        QVERIFY(!photos.AddLargeFile(QStringLiteral("LARGE.JPG"), int64_t(512) << 20).isEmpty());
        TWindowDriver user;
        QVERIFY(user.DropFiles({photos.Photos().front().Path()}));
        QVERIFY(user.Pick(user.Window().MiPerformFileSearch));
        // Wait for the examination, then close at once: every thread must end
        // and the window go without a crash or a hang.
        QVERIFY(QTest::qWaitFor([&] { return user.Window().GgCRC->isVisible(); }, 30000));
        QElapsedTimer closing;
        closing.start();
        user.CloseWindow();
        QVERIFY(!user.WindowOpen());
        QVERIFY2(closing.elapsed() < 20000, "closing waited for the whole pass");
        // The files are untouched.
        for (const TPhoto& photo : photos.Photos())
            QCOMPARE(QFileInfo(photo.Path()).size(), photo.Size);
    }

    void closeDuringSearch()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        TWindowDriver user;
        QVERIFY(user.DropFiles({photos.Photos().front().Path(), photos.Photos().back().Path()}));
        QVERIFY(user.Pick(user.Window().MiPerformFileSearch));
        // Closed before the search has reported back.
        user.CloseWindow();
        QVERIFY(!user.WindowOpen());
        QTest::qWait(50);
    }
};

QTEST_MAIN(TstE2ESearch)
#include "tst_e2e_search.moc"
