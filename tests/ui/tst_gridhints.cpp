// The hint texts of the file grid and the popup state that goes with them,
// over a small file list and verification list: examined and unexamined
// files, every status, a missing list line, stale references, and the two
// busy states that keep hints off records a pass may be changing.
#include "ui/models/gridhints.h"

#include <QtTest>

namespace {

const QString Resizeable = QStringLiteral("all columns are resizeable");

std::unique_ptr<TFileEntry> Entry(const char* name, TFileStatus status, bool examined, int32_t units = 1)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = "/pics";
    entry->Name = name;
    entry->Status = status;
    if (examined) {
        auto header = std::make_unique<TJFIFHeader>();
        header->FStatus = jsHeaderOK;
        header->FDensityUnits = units;
        header->FXDensity = 72;
        header->FYDensity = 72;
        entry->Header = std::move(header);
    }
    return entry;
}

// Files by index: 0 A.JPG examined verified, 1 B.JPG unexamined unlisted,
// 2 C.JPG examined with a size difference, 3 D.JPG examined, check differs,
// 4 E.JPG examined, dimension differs, 5 F.JPG unchecked and examined with
// density units 0. List lines: 0 matched, 1 with no file.
struct TFixture {
    TFileList Files;
    TCheckList Lines;

    TFixture()
    {
        Files.push_back(Entry("A.JPG", fsVerified, true));
        Files.push_back(Entry("B.JPG", fsUnlisted, false));
        Files.push_back(Entry("C.JPG", fsSizeDiffers, true));
        Files.push_back(Entry("D.JPG", fsCheckDiffers, true));
        Files.push_back(Entry("E.JPG", fsDimensionDiffers, true));
        Files.push_back(Entry("F.JPG", fsUnchecked, true, 0));
        Lines.Append("A.JPG", std::make_unique<TCheckEntry>());
        Lines.Append("MISSING.JPG", std::make_unique<TCheckEntry>());
    }
};

QString Examined(const char* name, const char* unit)
{
    return QStringLiteral("%1: File header OK\r\ndensity is X = 72 by Y = 72 dots per %2").arg(name, unit);
}

}  // namespace

class TestGridHints : public QObject {
    Q_OBJECT

private slots:
    void hintFor_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<int>("reference");
        QTest::addColumn<bool>("filesReadable");
        QTest::addColumn<bool>("linesReadable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("addEnabled");
        QTest::addColumn<bool>("forceEnabled");
        QTest::addColumn<int>("tag");

        QTest::addRow("examined verified file") << 0 << false << 1 << true << true << Examined("A.JPG", "inch")
                                                << false << false << 0;
        QTest::addRow("unexamined unlisted file: name only, add offered")
            << 2 << false << 2 << true << true << "B.JPG" << true << false << 1;
        QTest::addRow("size differs: force offered") << 1 << false << 3 << true << true << Examined("C.JPG", "inch")
                                                     << false << true << 2;
        QTest::addRow("check differs: force offered") << 3 << false << 4 << true << true << Examined("D.JPG", "inch")
                                                      << false << true << 3;
        QTest::addRow("dimension differs: force offered") << 4 << false << 5 << true << true
                                                          << Examined("E.JPG", "inch") << false << true << 4;
        QTest::addRow("unchecked, density units 0") << 0 << false << 6 << true << true << Examined("F.JPG", "unknown")
                                                    << false << false << 5;
        QTest::addRow("comment column of a file") << 5 << false << 2 << true << true << Resizeable << false << false
                                                  << -1;
        QTest::addRow("heading row") << 0 << true << 0 << true << true << Resizeable << false << false << -1;
        QTest::addRow("empty row") << 0 << false << 0 << true << true << Resizeable << false << false << -1;
        QTest::addRow("file while busy") << 0 << false << 2 << false << true << Resizeable << false << false << -1;
        QTest::addRow("stale file reference") << 0 << false << 7 << true << true << Resizeable << false << false << -1;
        QTest::addRow("missing list line") << 0 << false << -2 << true << true << "from verification list" << false
                                           << false << -1;
        QTest::addRow("list line while the list is cleared") << 0 << false << -2 << true << false << Resizeable
                                                             << false << false << -1;
        QTest::addRow("list line while files are busy") << 0 << false << -1 << false << true
                                                        << "from verification list" << false << false << -1;
        QTest::addRow("stale list line reference") << 0 << false << -3 << true << true << Resizeable << false << false
                                                   << -1;
        QTest::addRow("comment column of a list line") << 5 << false << -2 << true << true << Resizeable << false
                                                       << false << -1;
    }
    void hintFor()
    {
        QFETCH(int, column);
        QFETCH(bool, heading);
        QFETCH(int, reference);
        QFETCH(bool, filesReadable);
        QFETCH(bool, linesReadable);
        QFETCH(QString, text);
        QFETCH(bool, addEnabled);
        QFETCH(bool, forceEnabled);
        QFETCH(int, tag);
        const TFixture fixture;
        const TGridHint hint =
            GridHints::HintFor(column, heading, reference, fixture.Files, filesReadable, fixture.Lines, linesReadable);
        QCOMPARE(hint.Text, text);
        QCOMPARE(hint.AddToListEnabled, addEnabled);
        QCOMPARE(hint.ForceToListEnabled, forceEnabled);
        QCOMPARE(hint.Tag, tag);
    }

    // A renamed or metadata-changed file names the line it is listed as and
    // offers "Update list", only while its link holds and the lines may be
    // read; "Rename to list names" besides only where the name would change.
    void pairedFileHint_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineLinksBack");  // the line's FileIndex
        QTest::addColumn<bool>("linesReadable");
        QTest::addColumn<QString>("listedAs");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("rename");
        QTest::addRow("renamed") << int(fsRenamed) << "IMG_1.JPG" << 0 << true << "\r\nlisted as IMG_1.JPG" << true
                                 << true;
        QTest::addRow("metadata changed")
            << int(fsMetadataChanged) << "IMG_1.JPG" << 0 << true << "\r\nlisted as IMG_1.JPG" << true << true;
        // Moved: the same name in another folder; renaming would change nothing.
        QTest::addRow("moved") << int(fsRenamed) << "old/holiday.jpg" << 0 << true
                               << "\r\nlisted as old/holiday.jpg" << true << false;
        QTest::addRow("metadata changed in place")
            << int(fsMetadataChanged) << "holiday.jpg" << 0 << true << "\r\nlisted as holiday.jpg" << true << false;
        QTest::addRow("line names another file")
            << int(fsRenamed) << "IMG_1.JPG" << 3 << true << "\r\nlisted as IMG_1.JPG" << false << false;
        QTest::addRow("lines being cleared") << int(fsRenamed) << "IMG_1.JPG" << 0 << false << "" << false << false;
        QTest::addRow("verified by name") << int(fsVerified) << "IMG_1.JPG" << 0 << true << "" << false << false;
        // Ambiguous: the hint says why it is not judged, and nothing is offered.
        QTest::addRow("ambiguous")
            << int(fsAmbiguous) << "IMG_1.JPG" << 0 << true
            << "\r\nanother file fits the line IMG_1.JPG as well as this one: which is its photo cannot be told, "
               "so neither is judged against it"
            << false << false;
    }
    void pairedFileHint()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        QFETCH(int, lineLinksBack);
        QFETCH(bool, linesReadable);
        QFETCH(QString, listedAs);
        QFETCH(bool, update);
        QFETCH(bool, rename);
        TFileList files;
        files.push_back(Entry("holiday.jpg", TFileStatus(status), true));
        files[0]->ListIndex = 0;
        TCheckList lines;
        lines.Append(line.toStdString(), std::make_unique<TCheckEntry>());
        lines.Entry(0).FileIndex = lineLinksBack;
        const TGridHint hint = GridHints::HintFor(0, false, 1, files, true, lines, linesReadable);
        QCOMPARE(hint.Text, Examined("holiday.jpg", "inch") + listedAs);
        QCOMPARE(hint.UpdateListEnabled, update);
        QCOMPARE(hint.RenameToListNameEnabled, rename);
        QVERIFY(!hint.AddToListEnabled);
        QVERIFY(!hint.ForceToListEnabled);
    }

    void densityUnitNames_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("name");
        QTest::addRow("0") << 0 << "unknown";
        QTest::addRow("1") << 1 << "inch";
        QTest::addRow("2") << 2 << "cm";
        QTest::addRow("3") << 3 << "error";
        QTest::addRow("out of range") << 9 << "error";
        QTest::addRow("negative") << -1 << "error";
    }
    void densityUnitNames()
    {
        QFETCH(int, units);
        QTEST(QString::fromLatin1(GridHints::DensityUnitName(units)), "name");
    }

    // The message comes from the examination's own catalogue, and a name that
    // is not valid UTF-8 still shows, its odd byte replaced for display.
    void fileHintMessageAndOddName()
    {
        auto entry = Entry("bad\xff.jpg", fsUnchecked, true, 2);
        auto header = std::make_unique<TJFIFHeader>(*entry->Header);
        header->FStatus = jsPrematureEOF;
        header->FXDensity = 28;
        header->FYDensity = 30;
        entry->Header = std::move(header);
        const QString hint = GridHints::FileHint(*entry);
        QVERIFY(hint.startsWith(QStringLiteral("bad")));
        QVERIFY(hint.endsWith(QStringLiteral(".jpg: Premature EOF in JPEG file\r\ndensity is X = 28 by Y = 30 dots per cm")));
        QCOMPARE(hint.section(QLatin1Char(':'), 0, 0), QStringLiteral("bad\uFFFD.jpg"));
    }

    // A decoded file adds the verdict, where a damaged picture breaks and how
    // much of it is whole, the decoder's message and the image-data CRC; an
    // undecoded one adds nothing.
    void decodedFileHintTellsTheVerdict_data()
    {
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("added");
        QTest::addRow("damaged") << int(dvDamaged) << QStringLiteral("Premature end of JPEG file")
                                 << QStringLiteral("\r\nimage data damaged from row 812 of 3000, 27% intact: "
                                                   "Premature end of JPEG file\r\nimage data CRC-32 00C0FFEE");
        QTest::addRow("clean") << int(dvClean) << QString()
                               << QStringLiteral("\r\nimage data clean\r\nimage data CRC-32 00C0FFEE");
    }
    void decodedFileHintTellsTheVerdict()
    {
        QFETCH(int, verdict);
        QFETCH(QString, message);
        QFETCH(QString, added);
        auto entry = Entry("A.JPG", fsDamaged, true);
        const QString undecoded = GridHints::FileHint(*entry);
        auto header = std::make_unique<TJFIFHeader>(*entry->Header);
        header->FDecoded = true;
        header->FDecode = {uint8_t(verdict), message.toStdString(), verdict == dvDamaged ? 812 : 3000, 3000};
        header->FHasImageCRC = true;
        header->FImageCRC32 = 0xC0FFEE;
        entry->Header = std::move(header);
        QCOMPARE(GridHints::FileHint(*entry), undecoded + added);
    }

    // A file that could not be read has no header fields to describe, only
    // the cause; its zero figures and density must not pose as facts.
    void unreadableFileHintNamesTheCauseOnly()
    {
        auto entry = Entry("locked.jpg", fsUnreadable, true, 2);
        auto header = std::make_unique<TJFIFHeader>();
        header->FUnreadable = true;
        header->FReadError = "File /p/locked.jpg could not be opened: Permission denied";
        entry->Header = std::move(header);
        QCOMPARE(GridHints::FileHint(*entry),
                 QStringLiteral("locked.jpg: File /p/locked.jpg could not be opened: Permission denied"));
    }
};

QTEST_MAIN(TestGridHints)
#include "tst_gridhints.moc"
