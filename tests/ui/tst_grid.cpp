// The file grid: fills of both views from entry lists built in the test,
// compared as a printed form of the whole grid (row reference and six cells
// per row), with the entries' Row values and the status counters; the display
// option commands; typed descriptions; and the model contract, checked by
// QAbstractItemModelTester attached before any data arrives.
#include "ui/models/filegridmodel.h"
#include "ui/frmrecurdir.h"
#include "ui/models/gridtext.h"
#include "ui/statuspanels.h"

#include "lists/localeformat.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTableView>
#include <QtTest>

namespace {

// Header values for an examined file; Entry copies each field into the TJFIFHeader it attaches, so
// Width/Height feed the dimension cells, the densities and Units feed resolution mode, and the
// three figures feed the check figure column.
struct TExamined {
    int32_t Width, Height, Units, XDensity, YDensity;
    uint32_t Crc, Checksum, Checksum32K;
};

std::unique_ptr<TFileEntry> Entry(const char* path, const char* name, int64_t size, TFileStatus status,
                                  const TExamined* examined = nullptr)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = path;
    entry->Name = name;
    entry->Size = size;
    entry->Status = status;
    if (examined) {
        auto header = std::make_unique<TJFIFHeader>();
        header->FWidth = examined->Width;
        header->FHeight = examined->Height;
        header->FDensityUnits = examined->Units;
        header->FXDensity = examined->XDensity;
        header->FYDensity = examined->YDensity;
        header->FCRC32 = examined->Crc;
        header->FChecksum = examined->Checksum;
        header->FChecksum32K = examined->Checksum32K;
        entry->Header = std::move(header);
    }
    return entry;
}

// Appends a checklist line. Every line gets the same 640 x 480 dimensions, so the checklist view's
// dimension column always reads "640 x 480".
void AddLine(TCheckList& list, const char* name, int64_t size, uint32_t figure, int32_t fileIndex,
             const char* description = "")
{
    auto line = std::make_unique<TCheckEntry>();
    line->Size = size;
    line->CheckFigure = figure;
    line->Width = 640;
    line->Height = 480;
    // FileIndex is a 0-based position in FFileList. A value of -1 links no file, and the checklist
    // view shows that line as "missing" with a negative reference. A value past the end of the
    // list is what staleListLink exercises.
    line->FileIndex = fileIndex;
    line->Description = description;
    list.Append(name, std::move(line));
}

// Every grid row as "reference|c0|c1|c2|c3|c4|c5".
QStringList PrintGrid(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        // The reference comes from column 0 through RowReferenceRole, not from the cell text. An
        // empty grid still has one blank row with reference 0, which prints as "0||||||".
        QStringList cells{QString::number(model.index(row, 0).data(TFileGridModel::RowReferenceRole).toInt())};
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

QStringList Counters(const TFrmRecurDir& window)
{
    QStringList panels;
    // Status panels are numbered from 1, and the six read in order as list, count, bad, miss,
    // other and dupes.
    for (int panel = 1; panel <= 6; ++panel)
        panels << window.SbStatus->Text(panel);
    return panels;
}

// Each entry's Row is the row number the last file-view fill gave it, starting at 1. Entries that
// are not shown get 2147483647.
std::vector<int32_t> Rows(const TFrmRecurDir& window)
{
    std::vector<int32_t> rows;
    for (const auto& entry : window.FFileList)
        rows.push_back(entry->Row);
    return rows;
}

// Shown through the grid, Units 1 reads "72 x 72 in" in resolution mode. The three figures print
// as 0000001F, ABCDEF12 and 00C0FFEE, depending on which check figure is on display.
constexpr TExamined Jfif72{800, 600, 1, 72, 72, 0x1F, 0xABCDEF12, 0x00C0FFEE};
// Units 0 gives the "un" abbreviation, so this header shows "1 x 1 un" in resolution mode.
constexpr TExamined NoUnits{1024, 768, 0, 1, 1, 0xDEADBEEF, 2, 3};

// One entry of every status, all in one directory, sizes telling them apart.
void FillAllStatuses(TFrmRecurDir& window)
{
    // The status range yields six entries in enum order, and the filter test's six-element row
    // vectors depend on that count. Each size is 100 plus the status value.
    for (uint8_t status = fsUnchecked; status <= fsVerified; ++status)
        window.FFileList.push_back(Entry("/pics", QByteArray("s" + QByteArray::number(status) + ".jpg").constData(),
                                         100 + status, TFileStatus(status)));
}

} // namespace

// Each slot builds its own TFrmRecurDir and fills FFileList or FCheckList directly before
// refreshing, so no scan runs.
class TstGrid : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // A default TLocaleFormat groups digits with commas, as every size expectation below
        // shows.
        const TLocaleFormat comma;
        // Small sizes are padded on the left to eight characters ("512" becomes five spaces plus
        // "512"). The nine-character "1,234,567" comes back unpadded.
        QTest::addRow("small size padded") << GridText::SizeText(512, comma) << "     512";
        QTest::addRow("thousands, no padding") << GridText::SizeText(1234567, comma) << "1,234,567";
        // 5000000000 does not fit in 32 bits, so this row checks that the 64-bit size is formatted
        // whole.
        QTest::addRow("beyond 32 bits") << GridText::SizeText(5000000000LL, comma) << "5,000,000,000";
        // Check figures print as eight upper-case hex digits, so 0x1F becomes "0000001F".
        QTest::addRow("check figure zero-filled") << GridText::CheckFigureText(0x1F) << "0000001F";
        QTest::addRow("check figure full") << GridText::CheckFigureText(0xDEADBEEF) << "DEADBEEF";
        QTest::addRow("unchecked") << QString(GridText::StatusText(fsUnchecked, lkCRC32)) << "-";
        QTest::addRow("unlisted") << QString(GridText::StatusText(fsUnlisted, lkCRC32)) << "unlisted";
        QTest::addRow("size") << QString(GridText::StatusText(fsSizeDiffers, lkCRC32)) << "size";
        QTest::addRow("dimension") << QString(GridText::StatusText(fsDimensionDiffers, lkCRC32)) << "dimension";
        // Only fsCheckDiffers changes its text with the list kind. The three rows name CRC,
        // checksum and 32K checksum.
        QTest::addRow("CRC differs") << QString(GridText::StatusText(fsCheckDiffers, lkCRC32)) << "CRC";
        QTest::addRow("checksum differs") << QString(GridText::StatusText(fsCheckDiffers, lkChecksum)) << "checksum";
        QTest::addRow("32K differs") << QString(GridText::StatusText(fsCheckDiffers, lkChecksum32K)) << "32K checksum";
        // A verified file gets an empty status text, so its status cell stays blank in the grid.
        QTest::addRow("verified") << QString(GridText::StatusText(fsVerified, lkCRC32)) << "";
        QTest::addRow("ambiguous") << QString(GridText::StatusText(fsAmbiguous, lkCRC32)) << "ambiguous";
        QTest::addRow("units 0") << QString(GridText::DensityUnitAbbrev(0)) << "un";
        QTest::addRow("units 1") << QString(GridText::DensityUnitAbbrev(1)) << "in";
        QTest::addRow("units 2") << QString(GridText::DensityUnitAbbrev(2)) << "cm";
        // Every unit value from 3 upward falls back to "er", as 9 shows.
        QTest::addRow("units 3") << QString(GridText::DensityUnitAbbrev(3)) << "er";
        QTest::addRow("units beyond") << QString(GridText::DensityUnitAbbrev(9)) << "er";
    }

    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Both checklist lines have FileIndex -1, so with no files the panels read list 2 and miss 2,
    // and the grid keeps its single blank row.
    void emptyFileList()
    {
        TFrmRecurDir window;
        AddLine(window.FCheckList, "A.JPG", 1, 2, -1);
        AddLine(window.FCheckList, "B.JPG", 1, 2, -1);
        // RefreshGrid reports whether the fill completed; it returns false in staleListLink.
        QVERIFY(window.RefreshGrid());
        QCOMPARE(PrintGrid(*window.SgFilesModel), QStringList{"0||||||"});
        QCOMPARE(Counters(window),
                 (QStringList{"list: 2", "count: 0", "bad: 0", "miss: 2", "other: 0", "dupes: 0"}));
    }

    // Which entries the file view shows, and the rows they get.
    void fileViewFilters_data()
    {
        QTest::addColumn<bool>("showUnlisted");
        QTest::addColumn<bool>("onlyBad");
        QTest::addColumn<std::vector<int32_t>>("rows");
        // Marks an entry the filters leave out of the view.
        constexpr int32_t hidden = 2147483647;
        QTest::addRow("start options") << true << false << std::vector<int32_t>{1, 2, 3, 4, 5, 6};
        // Hiding unlisted files takes out the second entry, and the four after it move up to rows
        // 2 to 5.
        QTest::addRow("unlisted hidden") << false << false << std::vector<int32_t>{1, hidden, 2, 3, 4, 5};
        // Only the three bad entries show, numbered 1 to 3. The unlisted option changes nothing
        // while only bad files are shown, as the next row confirms.
        QTest::addRow("only bad") << true << true << std::vector<int32_t>{hidden, hidden, 1, 2, 3, hidden};
        QTest::addRow("only bad, unlisted off") << false << true
                                                << std::vector<int32_t>{hidden, hidden, 1, 2, 3, hidden};
    }

    void fileViewFilters()
    {
        QFETCH(bool, showUnlisted);
        QFETCH(bool, onlyBad);
        QFETCH(std::vector<int32_t>, rows);
        TFrmRecurDir window;
        FillAllStatuses(window);
        // Triggering toggles the checkable action, and the QCOMPAREs below show the start state is
        // unlisted shown and only-bad off.
        if (!showUnlisted)
            window.MiShowUnlistedFiles->trigger();
        if (onlyBad)
            window.MiShowOnlyBadFiles->trigger();
        QCOMPARE(window.FShowUnlisted, showUnlisted);
        QCOMPARE(window.FShowOnlyBad, onlyBad);
        window.RefreshGrid();
        // The loop after this checks the reverse link: model row Row-1 carries the entry's 1-based
        // list position as its reference.
        QCOMPARE(Rows(window), rows);
        // Each shown row refers back to its entry.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] != 2147483647)
                QCOMPARE(window.SgFilesModel->index(rows[i] - 1, 0).data(TFileGridModel::RowReferenceRole).toInt(),
                         int(i + 1));
        // The counters are the same under every filter, because they count entries rather than
        // shown rows. With an empty checklist, miss reads -1.
        QCOMPARE(Counters(window),
                 (QStringList{"list: 0", "count: 6", "bad: 3", "miss: -1", "other: 2", "dupes: 0"}));
    }

    void onlyBadWithoutBadFiles()
    {
        TFrmRecurDir window;
        window.FFileList.push_back(Entry("/pics", "a.jpg", 1, fsVerified));
        window.FFileList.push_back(Entry("/pics", "b.jpg", 1, fsUnlisted));
        // No RefreshGrid call follows, yet rows and grid are already updated, so the action
        // refreshes the grid itself.
        window.MiShowOnlyBadFiles->trigger();
        QCOMPARE(PrintGrid(*window.SgFilesModel), QStringList{"0||||||"});
        QCOMPARE(Rows(window), (std::vector<int32_t>{2147483647, 2147483647}));
    }

    void fileViewCells()
    {
        TFrmRecurDir window;
        // Attached before any fill, so each change the fills make to the model is checked against
        // the item model contract.
        QAbstractItemModelTester tester(window.SgFilesModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.FCommonPath = "/pics";
        // The list kind only names what a fsCheckDiffers status reports. The check figure column
        // starts out showing the CRC (0000001F), and the Show actions below switch it.
        window.FListCheckKind = lkChecksum32K;
        window.FFileList.push_back(Entry("/pics/sub", "A.JPG", 1234567, fsCheckDiffers, &Jfif72));
        window.FFileList.push_back(Entry("/pics", "b.jpg", 512, fsVerified, &NoUnits));
        window.FFileList.push_back(Entry("/pics", "new.jpg", 5000000000LL, fsUnlisted));
        window.FFileList[1]->Description = "sunset";
        // Duplicate flags leave no mark in the cell texts and are read through DuplicateFlagsRole.
        window.FFileList[1]->DuplicateFlags = dfName | dfSize;
        window.RefreshGrid();
        // The path is cut after FCommonPath, so "/pics/sub" plus A.JPG shows as "sub/A.JPG". The
        // 512 size is padded, and verified b.jpg has a blank status cell followed by its
        // description.
        QCOMPARE(PrintGrid(*window.SgFilesModel), (QStringList{
                                                      "1|sub/A.JPG|800 x 600|1,234,567|0000001F|32K checksum|",
                                                      "2|b.jpg|1024 x 768|     512|DEADBEEF||sunset",
                                                      "3|new.jpg|---|5,000,000,000|---|unlisted|",
                                                  }));
        QCOMPARE(window.SgFilesModel->index(1, 0).data(TFileGridModel::DuplicateFlagsRole).toInt(), dfName | dfSize);
        QCOMPARE(window.SgFilesModel->index(0, 0).data(TFileGridModel::StatusRole).toInt(), int(fsCheckDiffers));

        // Another check figure kind renames the heading and shows that figure.
        window.MiShowChecksum->trigger();
        QCOMPARE(window.SgFilesModel->headerData(3, Qt::Horizontal).toString(), QStringLiteral("checksum"));
        QCOMPARE(window.SgFilesModel->index(0, 3).data().toString(), QStringLiteral("ABCDEF12"));
        window.MiShow32KChecksum->trigger();
        QCOMPARE(window.SgFilesModel->headerData(3, Qt::Horizontal).toString(), QStringLiteral("32K checksum"));
        QCOMPARE(window.SgFilesModel->index(0, 3).data().toString(), QStringLiteral("00C0FFEE"));

        // Resolution mode: densities with the unit's short name.
        window.MiShowResolution->trigger();
        // Resolution mode takes over column 1: X and Y density, then the unit abbreviation, so
        // Units 1 gives "72 x 72 in".
        QCOMPARE(window.SgFilesModel->headerData(1, Qt::Horizontal).toString(), QStringLiteral("resolution"));
        QCOMPARE(window.SgFilesModel->index(0, 1).data().toString(), QStringLiteral("72 x 72 in"));
        QCOMPARE(window.SgFilesModel->index(1, 1).data().toString(), QStringLiteral("1 x 1 un"));
        // An entry without a header still shows "---".
        QCOMPARE(window.SgFilesModel->index(2, 1).data().toString(), QStringLiteral("---"));
    }

    void pathDisplays_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("commonPath");
        QTest::addColumn<QStringList>("names");
        // The item column holds a QAction object name, looked up with findChild in pathDisplays.
        QTest::addRow("common part hidden") << "MiHideCommonPathParts" << "/pics"
                                            << QStringList{"sub/A.JPG", "b.jpg"};
        // With an empty common path nothing is cut, so hiding common parts shows full pathnames.
        QTest::addRow("no common part") << "MiHideCommonPathParts" << ""
                                        << QStringList{"/pics/sub/A.JPG", "/pics/b.jpg"};
        QTest::addRow("full pathnames") << "MiShowFullPathnames" << "/pics"
                                        << QStringList{"/pics/sub/A.JPG", "/pics/b.jpg"};
        QTest::addRow("name only") << "MiShowNameOnly" << "/pics" << QStringList{"A.JPG", "b.jpg"};
    }

    void pathDisplays()
    {
        QFETCH(QString, item);
        QFETCH(QString, commonPath);
        QFETCH(QStringList, names);
        TFrmRecurDir window;
        window.FCommonPath = commonPath.toStdString();
        window.FFileList.push_back(Entry("/pics/sub", "A.JPG", 1, fsUnchecked));
        window.FFileList.push_back(Entry("/pics", "b.jpg", 1, fsUnchecked));
        window.RefreshGrid();
        window.findChild<QAction*>(item)->trigger();
        // Each display action's data() holds the FPathDisplay value it selects.
        QCOMPARE(window.FPathDisplay, window.findChild<QAction*>(item)->data().toInt());
        // Hiding common parts is the starting display, and choosing it again refreshes nothing, so
        // this refresh makes every data row show its choice.
        window.RefreshGrid();
        QStringList shown;
        for (int row = 0; row < 2; ++row)
            shown << window.SgFilesModel->index(row, 0).data().toString();
        QCOMPARE(shown, names);
    }

    void typedDescriptionStaysUntilRefresh()
    {
        TFrmRecurDir window;
        window.FFileList.push_back(Entry("/pics", "a.jpg", 1, fsUnlisted));
        window.FFileList[0]->Description = "old";
        window.RefreshGrid();
        TFileGridModel& model = *window.SgFilesModel;
        // Columns 0 to 4 are neither selectable nor writable, and setData refuses them.
        for (int column = 0; column < 5; ++column) {
            QVERIFY(!(model.flags(model.index(0, column)) & Qt::ItemIsSelectable));
            QVERIFY(!model.setData(model.index(0, column), "typed"));
        }
        QCOMPARE(model.flags(model.index(0, 5)) & (Qt::ItemIsSelectable | Qt::ItemIsEditable),
                 Qt::ItemIsSelectable | Qt::ItemIsEditable);
        // Only column 5, the description, accepts typed text.
        QVERIFY(model.setData(model.index(0, 5), QStringLiteral("sunset ☀")));
        // GridDescription looks up by grid row, and returns the typed text as UTF-8 bytes.
        QCOMPARE(window.GridDescription(window.FFileList[0]->Row), std::string("sunset \xe2\x98\x80"));

        // Choosing the path display already chosen refreshes nothing.
        window.MiHideCommonPathParts->trigger();
        // The typed text stays because no refill took place.
        QCOMPARE(model.index(0, 5).data().toString(), QStringLiteral("sunset ☀"));

        window.RefreshGrid();
        // A refill rebuilds the descriptions from the entries, so the typed text is lost and "old"
        // returns.
        QCOMPARE(model.index(0, 5).data().toString(), QStringLiteral("old"));
        QCOMPARE(window.GridDescription(1), std::string("old"));
        // The grid has one row, so row 2 gives an empty string.
        QCOMPARE(window.GridDescription(2), std::string());
    }

    void checkListView()
    {
        TFrmRecurDir window;
        QAbstractItemModelTester tester(window.SgFilesModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.FListCheckKind = lkCRC32;
        window.FFileList.push_back(Entry("/pics", "a.jpg", 10, fsCheckDiffers, &Jfif72));
        window.FFileList.push_back(Entry("/pics", "b.jpg", 20, fsDimensionDiffers, &Jfif72));
        window.FFileList.push_back(Entry("/pics", "c.jpg", 30, fsVerified, &Jfif72));
        window.FFileList[2]->DuplicateFlags = dfCrc;
        // Sizes 11 against the file's 10 make line A differ in size, and its link to a.jpg brings
        // the CRC status.
        AddLine(window.FCheckList, "A.JPG", 11, 0x1F, 0, "first");
        AddLine(window.FCheckList, "B.JPG", 20, 0x2F, 1);
        AddLine(window.FCheckList, "C.JPG", 30, 0x3F, 2);
        AddLine(window.FCheckList, "GONE.JPG", 1234567, 0x4F, -1, "lost");
        window.RefreshGrid();
        // Kept to show that the checklist view leaves the entries' Row values alone.
        const std::vector<int32_t> fileRows = Rows(window);

        window.MiShowCheckList->trigger();
        QVERIFY(!window.MiShowResolution->isEnabled());
        QVERIFY(window.MiShowOnlyWantedFiles->isEnabled());
        // Rows follow the checklist. Name, size, dimensions, figure and description come from the
        // line, and the status comes from the linked file. GONE.JPG, the fourth line with no file,
        // gets reference -4 and "missing".
        QCOMPARE(PrintGrid(*window.SgFilesModel), (QStringList{
                                                      "1|A.JPG|640 x 480|      11|0000001F|CRC|first",
                                                      "2|B.JPG|640 x 480|      20|0000002F|dimension|",
                                                      "3|C.JPG|640 x 480|      30|0000003F||",
                                                      "-4|GONE.JPG|640 x 480|1,234,567|0000004F|missing|lost",
                                                  }));
        // Duplicate flags come through the link from c.jpg to the third line.
        QCOMPARE(window.SgFilesModel->index(2, 0).data(TFileGridModel::DuplicateFlagsRole).toInt(), int(dfCrc));
        // The checklist view leaves the entries' rows as the file view set them.
        QCOMPARE(Rows(window), fileRows);
        QCOMPARE(Counters(window),
                 (QStringList{"list: 4", "count: 3", "bad: 2", "miss: 3", "other: 0", "dupes: 0"}));

        // Wanted: no file, or a file that differs in size or check figure.
        window.MiShowOnlyWantedFiles->trigger();
        // A differs in size and GONE has no file, so both stay. B differs only in dimension and C
        // is verified, so both drop out. The references keep 1 and -4.
        QCOMPARE(PrintGrid(*window.SgFilesModel), (QStringList{
                                                      "1|A.JPG|640 x 480|      11|0000001F|CRC|first",
                                                      "-4|GONE.JPG|640 x 480|1,234,567|0000004F|missing|lost",
                                                  }));

        window.MiShowCheckList->trigger();
        QVERIFY(window.MiShowResolution->isEnabled());
        QVERIFY(!window.MiShowOnlyWantedFiles->isEnabled());
        // Back in the file view, FCommonPath was never set, so names show whole.
        QCOMPARE(window.SgFilesModel->index(0, 0).data().toString(), QStringLiteral("/pics/a.jpg"));
    }

    // A list link left over from a longer file list names no entry: the fill
    // stops there, keeps its rows, leaves the counters, and does not crash.
    void staleListLink()
    {
        TFrmRecurDir window;
        window.FFileList.push_back(Entry("/pics", "a.jpg", 10, fsVerified));
        AddLine(window.FCheckList, "A.JPG", 10, 1, 0);
        // FileIndex 7 points past the one-entry file list.
        AddLine(window.FCheckList, "B.JPG", 10, 2, 7);
        AddLine(window.FCheckList, "C.JPG", 10, 3, -1);
        window.RefreshGrid();
        const QStringList counters = Counters(window);
        // setChecked does not emit triggered, so the view switch happens only in the RefreshGrid
        // below, whose false result is checked.
        window.MiShowCheckList->setChecked(true);
        QVERIFY(!window.RefreshGrid());
        // The row for A, filled before the fill reached the stale link, remains.
        QCOMPARE(PrintGrid(*window.SgFilesModel), QStringList{"1|A.JPG|640 x 480|      10|00000001||"});
        QCOMPARE(Counters(window), counters);
    }

    // Files that need a look though they are not bad show in the red label
    // beside the counters, never among the bad ones.
    void attentionCounter_data()
    {
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<int>("ambiguous");
        QTest::addColumn<QString>("text");
        // An empty text means the label stays hidden.
        QTest::addRow("none") << 0 << 0 << "";
        QTest::addRow("unreadable") << 2 << 0 << "unreadable: 2";
        QTest::addRow("ambiguous") << 0 << 3 << "ambiguous: 3";
        QTest::addRow("both") << 1 << 2 << "unreadable: 1, ambiguous: 2";
    }
    void attentionCounter()
    {
        QFETCH(int, unreadable);
        QFETCH(int, ambiguous);
        QFETCH(QString, text);
        TFrmRecurDir window;
        // One verified entry, so the bad counter is checked against a non-empty list.
        window.FFileList.push_back(Entry("/pics", "ok.jpg", 1, fsVerified));
        for (int i = 0; i < unreadable; ++i)
            window.FFileList.push_back(Entry("/pics", "u.jpg", 1, fsUnreadable));
        for (int i = 0; i < ambiguous; ++i)
            window.FFileList.push_back(Entry("/pics", "a.jpg", 1, fsAmbiguous));
        window.RefreshGrid();
        // The window is never shown, so visibility is judged against the window itself with
        // isVisibleTo.
        QCOMPARE(window.LbUnreadable->isVisibleTo(&window), !text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(window.LbUnreadable->text(), text);
        // Unreadable and ambiguous files never raise the bad counter.
        QCOMPARE(window.SbStatus->Text(3), QStringLiteral("bad: 0"));
    }

    void duplicateCounter()
    {
        TFrmRecurDir window;
        // Set directly with no duplicate entries present, so panel 6 shows the field's value as it
        // stands after a refresh.
        window.FDuplicateCount = 4;
        window.RefreshGrid();
        QCOMPARE(window.SbStatus->Text(6), QStringLiteral("dupes: 4"));
    }
};

QTEST_MAIN(TstGrid)
#include "tst_grid.moc"
