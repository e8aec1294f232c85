// Marking bad files and editing the verification list as a user does it,
// after a search of both albums with the owner's list loaded: each action of
// "&Marking" asked and answered No (nothing changes) and Yes (exactly the bad
// files change, on disk and in the grid); a confirmed delete after the user
// put a good copy back or swapped the album for a link (the copy and the other
// folder stay); lines added and forced from the
// grid's popup menu; the list cleared; files renamed to the list's letter
// case. Every check reads what the user sees: grid cells, status panels, the
// questions asked, the window caption and the files on disk.
#include "listfiles.h"
#include "photocollection.h"
#include "seentexts.h"
#include "windowdriver.h"

#include "ui/models/filegridmodel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QtTest>

#include <memory>

using namespace SeenTexts;

namespace {

const QString ListName = QStringLiteral("owners.TXT");

// Shown file name (common part hidden) -> text of the error column.
using TSeen = QMap<QString, QString>;

QString InAlbumA(const QString& name)
{
    return QStringLiteral("AlbumA/") + name;
}

QString InAlbumB(const QString& name)
{
    return QStringLiteral("AlbumB/") + name;
}

} // namespace

class TstE2EMarking : public QObject {
    Q_OBJECT

    // The owner's list of the albums in the text layout: A01, B01 and b02
    // (spelt B02.JPG) as they are; A02 with another size; A03 and A04 with
    // another CRC-32; a line GONE.JPG that no file answers. A05.JPG and the two
    // SAME.JPG are not listed.
    static std::vector<TListLine> OwnersList(const TPhotoCollection& photos)
    {
        const auto line = [&](const QString& album, const char* name) {
            const TPhoto& p = photos.Photo(album, QLatin1String(name));
            return TListLine{p.Name.toUpper(), p.Size, p.Width, p.Height, p.Crc32, QStringLiteral("from the camera")};
        };
        std::vector<TListLine> lines{line(photos.AlbumA(), "A01.JPG"), line(photos.AlbumA(), "A02.JPG"),
                                     line(photos.AlbumA(), "A03.JPG"), line(photos.AlbumA(), "A04.JPG"),
                                     line(photos.AlbumB(), "B01.JPG"),
                                     line(photos.AlbumB(), TPhotoCollection::LowerCaseName)};
        lines[1].Size += 1;
        lines[2].Figure ^= 1;
        lines[3].Figure ^= 0x100;
        lines.push_back({QStringLiteral("GONE.JPG"), 54321, 640, 480, 0x0A1B2C3D, QStringLiteral("lost")});
        return lines;
    }

    // What the grid shows after the search against that list.
    static TSeen FirstSeen()
    {
        return {{InAlbumA("A01.JPG"), ""},          {InAlbumA("A02.JPG"), "size"},
                {InAlbumA("A03.JPG"), "CRC"},       {InAlbumA("A04.JPG"), "CRC"},
                {InAlbumA("A05.JPG"), "unlisted"},  {InAlbumA("SAME.JPG"), "unlisted"},
                {InAlbumB("B01.JPG"), ""},          {InAlbumB("b02.jpg"), ""},
                {InAlbumB("SAME.JPG"), "unlisted"}};
    }

    static TSeen Seen(const TWindowDriver& user)
    {
        TSeen seen;
        for (int row = 0; row < user.RowCount(); ++row)
            seen.insert(user.Cell(row, TFileGridModel::gcFileName), user.Cell(row, TFileGridModel::gcError));
        return seen;
    }

    // Panels 1 to 5: list, count, bad, miss, other.
    static QStringList Counters(const TWindowDriver& user)
    {
        QStringList counters;
        for (int panel = 1; panel <= 5; ++panel)
            counters << user.Panel(panel);
        return counters;
    }

    // Writes the owner's list beside the albums, reads it with "Read &CRC
    // list....", searches both albums and checks the view the user starts from.
    static void OpenAlbums(TWindowDriver& user, const TPhotoCollection& photos)
    {
        QVERIFY(photos.Valid());
        const QString list = photos.Root() + QLatin1Char('/') + ListName;
        QVERIFY(ListFiles::Save(list, ListFiles::lfText, OwnersList(photos)));
        user.AnswerEveryBox(true);
        QVERIFY(user.ReadList(user.Window().MiReadCRClist, list));
        QCOMPARE(user.Window().windowTitle(), QStringLiteral("The JPEG Quillon [CRC list: %1]").arg(ListName));
        QVERIFY(user.Search(photos.OneFileOfEachAlbum()));
        QCOMPARE(Seen(user), FirstSeen());
        QCOMPARE(Counters(user), (QStringList{"list: 7", "count: 9", "bad: 3", "miss: 4", "other: 3"}));
        QVERIFY(user.Asked().isEmpty());
    }

    static int Row(const TWindowDriver& user, const QString& shownName)
    {
        const int row = user.RowEndingWith(shownName);
        return row >= 0 && user.Cell(row, TFileGridModel::gcFileName) == shownName ? row : -1;
    }

    // Each scenario, and each row of a table, starts from its own albums and
    // window, opened by init(); a scenario whose opening failed does not run.
    std::unique_ptr<TPhotoCollection> m_photos;
    std::unique_ptr<TWindowDriver> m_user;

private slots:
    void init()
    {
        m_photos = std::make_unique<TPhotoCollection>();
        m_user = std::make_unique<TWindowDriver>();
        OpenAlbums(*m_user, *m_photos);
    }

    void cleanup()
    {
        m_user.reset();  // the window goes before the albums it shows
        m_photos.reset();
    }

    void markingActions_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("question");
        // New names of A02, A03 and A04; none when they are deleted.
        QTest::addColumn<QStringList>("becomes");
        // A file of album A, not a photo, already there under one of those names.
        QTest::addColumn<QString>("inTheWay");

        // Each question names the three bad files.
        const QString files = QStringLiteral("\n\n3 files: A02.JPG, A03.JPG, A04.JPG");
        const QString renameQuestion = QStringLiteral("Rename marked (other than unknown) files to *.BAD") + files;
        const QStringList renamed{"A02.BAD", "A03.BAD", "A04.BAD"};
        QTest::addRow("rename to *.BAD") << "MiRenameToBAD" << renameQuestion << renamed << QString();
        QTest::addRow("rename to *.BAD, a name taken") << "MiRenameToBAD" << renameQuestion << renamed << "A02.BAD";
        QTest::addRow("add .BAD") << "MiAddBADToName"
                                  << QStringLiteral("Add '.BAD' to marked (other than unknown) files' names") + files
                                  << QStringList{"A02.JPG.BAD", "A03.JPG.BAD", "A04.JPG.BAD"} << QString();
        QTest::addRow("delete") << "MiDeleteBadFiles"
                                << QStringLiteral("Delete all marked (other than unknown) files") + files +
                                       QStringLiteral("\nThey are removed for good: they do not go to the Trash.")
                                << QStringList{} << QString();
    }

    void markingActions()
    {
        QFETCH(QString, item);
        QFETCH(QString, question);
        QFETCH(QStringList, becomes);
        QFETCH(QString, inTheWay);
        TPhotoCollection& photos = *m_photos;
        TWindowDriver& user = *m_user;
        TFrmRecurDir& w = user.Window();
        if (!inTheWay.isEmpty()) {
            QFile notes(photos.AlbumA() + QLatin1Char('/') + inTheWay);
            QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("notes, not a photo") > 0);
        }
        const QMap<QString, QByteArray> before = photos.OnDisk();

        // "&Mark bad files" verifies again: the same three files are marked.
        QVERIFY(user.Pick(w.MiMarkBadFiles));
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(Seen(user), FirstSeen());

        QAction* action = w.findChild<QAction*>(item);
        QVERIFY(user.Pick(action));
        for (QAction* choice : {w.MiRenameToBAD, w.MiAddBADToName, w.MiDeleteBadFiles, w.MiMoveToTrash})
            QCOMPARE(choice->isChecked(), choice == action);

        // No: asked, and nothing happens.
        user.AnswerEveryBox(false);
        QVERIFY(user.Pick(w.MiExecuteMarkingOption));
        QCOMPARE(user.Asked().size(), 1);
        QCOMPARE(user.Asked()[0].Kind, TMessageDialogs::mdConfirmation);
        QCOMPARE(user.Asked()[0].Text, question);
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(photos.OnDisk(), before);
        QCOMPARE(Seen(user), FirstSeen());

        // Yes: the bad files change (those a rename can reach), and nothing else.
        user.Forget();
        user.AnswerEveryBox(true);
        QVERIFY(user.Pick(w.MiExecuteMarkingOption));
        QVERIFY(user.WaitUntilIdle());
        // The question, then what came of the action.
        QCOMPARE(user.Asked().size(), 2);
        QCOMPARE(user.Asked()[0].Text, question);
        QCOMPARE(user.Asked()[1].Kind, TMessageDialogs::mdInformation);

        QMap<QString, QByteArray> onDisk = before;
        TSeen seen = FirstSeen();
        const QStringList bad{"A02.JPG", "A03.JPG", "A04.JPG"};
        for (int i = 0; i < bad.size(); ++i) {
            // A rename never replaces a file: the photo keeps its name.
            if (!becomes.isEmpty() && becomes[i] == inTheWay)
                continue;
            const QByteArray bytes = onDisk.take(InAlbumA(bad[i]));
            const QString status = seen.take(InAlbumA(bad[i]));
            if (becomes.isEmpty())
                continue;
            onDisk.insert(InAlbumA(becomes[i]), bytes);
            // The renamed file still answers its line, and is still bad.
            seen.insert(InAlbumA(becomes[i]), status);
        }
        QCOMPARE(photos.OnDisk(), onDisk);
        QCOMPARE(Seen(user), seen);
        if (!becomes.isEmpty()) {
            QCOMPARE(Counters(user), (QStringList{"list: 7", "count: 9", "bad: 3", "miss: 4", "other: 3"}));
            return;
        }
        QCOMPARE(Counters(user), (QStringList{"list: 7", "count: 6", "bad: 0", "miss: 4", "other: 3"}));
        // The lines of the deleted files are missing now, like GONE.JPG.
        QVERIFY(user.Pick(w.MiShowCheckList));
        QStringList missing;
        for (int row = 0; row < user.RowCount(); ++row)
            if (user.Cell(row, TFileGridModel::gcError) == QLatin1String("missing"))
                missing << user.Cell(row, TFileGridModel::gcFileName);
        QCOMPARE(missing, (QStringList{"A02.JPG", "A03.JPG", "A04.JPG", "GONE.JPG"}));
        // No line names another file after the deletion: renaming to the
        // list's case touches b02.jpg alone.
        QVERIFY(user.Pick(w.MiRenameToList));
        QVERIFY(user.WaitUntilIdle());
        onDisk.insert(InAlbumB("B02.jpg"), onDisk.take(InAlbumB("b02.jpg")));
        QCOMPARE(photos.OnDisk(), onDisk);
    }

    // Between the search and the confirmed delete the files change behind
    // the window's back; only a bad file that is still the file examined goes.
    void staleVerdictsAreLeftAlone_data()
    {
        QTest::addColumn<bool>("swapAlbum");
        QTest::addRow("a good copy put back over A02.JPG") << false;
        QTest::addRow("album A swapped for a link to a look-alike folder") << true;
    }

    void staleVerdictsAreLeftAlone()
    {
        QFETCH(bool, swapAlbum);
        TPhotoCollection& photos = *m_photos;
        TWindowDriver& user = *m_user;
        TFrmRecurDir& w = user.Window();
        const QString albumA = photos.AlbumA();
        QMap<QString, QByteArray> expected;
        if (swapAlbum) {
            // The same names and bytes in another folder: only where the
            // files live tells them apart.
            const QString lookAlike = photos.Root() + QStringLiteral("/LookAlike");
            QVERIFY(QDir(photos.Root()).rename(QStringLiteral("AlbumA"), QStringLiteral("AlbumA.moved")));
            QVERIFY(QDir().mkdir(lookAlike));
            for (const QString& name : QDir(albumA + QStringLiteral(".moved")).entryList(QDir::Files))
                QVERIFY(QFile::copy(albumA + QStringLiteral(".moved/") + name, lookAlike + QLatin1Char('/') + name));
            QVERIFY(QFile::link(lookAlike, albumA));
            expected = photos.OnDisk();
        } else {
            // A copy of the same bytes is another file: it is not the one examined.
            const QString a02 = albumA + QStringLiteral("/A02.JPG");
            QVERIFY(QFile::copy(a02, a02 + QStringLiteral(".copy")));
            QVERIFY(QFile::remove(a02));
            QVERIFY(QFile::rename(a02 + QStringLiteral(".copy"), a02));
            expected = photos.OnDisk();
            expected.remove(InAlbumA(QStringLiteral("A03.JPG")));
            expected.remove(InAlbumA(QStringLiteral("A04.JPG")));
        }

        QVERIFY(user.Pick(w.MiDeleteBadFiles));
        QVERIFY(user.Pick(w.MiExecuteMarkingOption));
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(user.Asked().size(), 2);
        QCOMPARE(user.Asked()[1].Kind, TMessageDialogs::mdInformation);
        QCOMPARE(photos.OnDisk(), expected);
    }

    void addAndForceFromThePopup()
    {
        TPhotoCollection& photos = *m_photos;
        TWindowDriver& user = *m_user;
        TFrmRecurDir& w = user.Window();
        const QMap<QString, QByteArray> before = photos.OnDisk();
        const QString a05 = InAlbumA("A05.JPG");
        QVERIFY(user.TypeComment(Row(user, a05), QStringLiteral("sunset")));

        // No: asked, and the list stays as it was.
        user.AnswerEveryBox(false);
        QVERIFY(user.PopupCommand(Row(user, a05), w.MiAddToList));
        QCOMPARE(user.Asked().size(), 1);
        QCOMPARE(user.Asked()[0].Text, QStringLiteral("Add verification entry for A05.JPG?"));
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(Seen(user), FirstSeen());
        QCOMPARE(user.Panel(1), QStringLiteral("list: 7"));

        // Yes: the file gets a line with the typed comment and is verified.
        user.Forget();
        user.AnswerEveryBox(true);
        QVERIFY(user.PopupCommand(Row(user, a05), w.MiAddToList));
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(user.Asked().size(), 1);
        QCOMPARE(user.Asked()[0].Text, QStringLiteral("Add verification entry for A05.JPG?"));
        TSeen seen = FirstSeen();
        seen[a05] = QString();
        QCOMPARE(Seen(user), seen);
        QCOMPARE(user.Cell(Row(user, a05), TFileGridModel::gcComment), QStringLiteral("sunset"));
        QCOMPARE(Counters(user), (QStringList{"list: 8", "count: 9", "bad: 3", "miss: 4", "other: 2"}));
        // A listed file is not offered for adding, nor a good one for forcing.
        QVERIFY(!user.PopupCommand(Row(user, a05), w.MiAddToList));
        QVERIFY(!user.PopupCommand(Row(user, InAlbumA("A01.JPG")), w.MiForceToList));

        // Force the list line of a file whose CRC-32 differs: verified at once.
        user.Forget();
        const QString a03 = InAlbumA("A03.JPG");
        QVERIFY(user.PopupCommand(Row(user, a03), w.MiForceToList));
        QCOMPARE(user.Asked().size(), 1);
        QCOMPARE(user.Asked()[0].Text, QStringLiteral("Update verification entry for A03.JPG?"));
        QCOMPARE(user.Cell(Row(user, a03), TFileGridModel::gcError), QString());
        QCOMPARE(user.Panel(3), QStringLiteral("bad: 2"));
        QVERIFY(user.WaitUntilIdle());

        // The list as the checklist view shows it: the new line, and the
        // forced line with the file's own figure under its old name and comment.
        QVERIFY(user.Pick(w.MiShowCheckList));
        const int added = Row(user, QStringLiteral("A05.JPG"));
        QVERIFY(added >= 0);
        QCOMPARE(user.Cell(added, TFileGridModel::gcComment), QStringLiteral("sunset"));
        const int forced = Row(user, QStringLiteral("A03.JPG"));
        QVERIFY(forced >= 0);
        QCOMPARE(user.Cell(forced, TFileGridModel::gcCheckFigure),
                 Hex8(photos.Photo(photos.AlbumA(), QStringLiteral("A03.JPG")).Crc32));
        QCOMPARE(user.Cell(forced, TFileGridModel::gcComment), QStringLiteral("from the camera"));
        QCOMPARE(user.Cell(forced, TFileGridModel::gcError), QString());
        // Editing the list in the window writes nothing: the list file and the
        // photos are as they were.
        QCOMPARE(photos.OnDisk(), before);
    }

    void clearingTheList()
    {
        TPhotoCollection& photos = *m_photos;
        TWindowDriver& user = *m_user;
        TFrmRecurDir& w = user.Window();
        const QMap<QString, QByteArray> before = photos.OnDisk();

        // While a search runs the list is in use: a warning, and it stays.
        QVERIFY(user.Pick(w.MiPerformFileSearch));
        QVERIFY(user.Pick(w.MiClearVerificationList));
        QCOMPARE(user.Asked().size(), 1);
        QCOMPARE(user.Asked()[0].Kind, TMessageDialogs::mdWarning);
        QCOMPARE(user.Asked()[0].Text, QStringLiteral("Please wait: verification list currently in use"));
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(Seen(user), FirstSeen());

        // Idle: the list goes, every file is unchecked.
        user.Forget();
        QVERIFY(user.Pick(w.MiClearVerificationList));
        QVERIFY(user.Asked().isEmpty());
        TSeen seen = FirstSeen();
        for (QString& status : seen)
            status = QStringLiteral("-");
        QCOMPARE(Seen(user), seen);
        QCOMPARE(Counters(user), (QStringList{"list: 0", "count: 9", "bad: 0", "miss: 0", "other: 9"}));
        QCOMPARE(w.windowTitle(), QLatin1String(TFrmRecurDir::WindowCaption));
        QVERIFY(!w.MiMarkBadFiles->isEnabled());
        QVERIFY(!w.MiRenameToList->isEnabled());
        QCOMPARE(photos.OnDisk(), before);

        // Reading the list again brings everything back.
        QVERIFY(user.ReadList(w.MiReadCRClist, photos.Root() + QLatin1Char('/') + ListName));
        QCOMPARE(Seen(user), FirstSeen());
        QVERIFY(w.MiMarkBadFiles->isEnabled());
    }

    void renamingToTheListsCase()
    {
        TPhotoCollection& photos = *m_photos;
        TWindowDriver& user = *m_user;
        TFrmRecurDir& w = user.Window();
        const QMap<QString, QByteArray> before = photos.OnDisk();
        const QString question = QStringLiteral(" Rename files defiating in case from verification list name?");

        user.AnswerEveryBox(false);
        QVERIFY(user.Pick(w.MiRenameToList));
        QCOMPARE(user.Asked().size(), 1);
        QCOMPARE(user.Asked()[0].Text, question);
        QCOMPARE(photos.OnDisk(), before);

        // Only b02.jpg differs from its line B02.JPG, and only up to the dot.
        user.Forget();
        user.AnswerEveryBox(true);
        QVERIFY(user.Pick(w.MiRenameToList));
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(user.Asked().size(), 1);
        QMap<QString, QByteArray> onDisk = before;
        onDisk.insert(InAlbumB("B02.jpg"), onDisk.take(InAlbumB("b02.jpg")));
        QCOMPARE(photos.OnDisk(), onDisk);
        TSeen seen = FirstSeen();
        seen.insert(InAlbumB("B02.jpg"), seen.take(InAlbumB("b02.jpg")));
        QCOMPARE(Seen(user), seen);
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TstE2EMarking)
#include "tst_e2e_marking.moc"
