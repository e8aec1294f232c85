// The verification list commands driven through the real window over real
// JPEG files: the open and save dialogs (answered through the window's dialog
// seam), generating a list in the background and reading it back, what a read
// changes in the window, the overwrite question, the system's error texts for
// a list that cannot be read or written, and the reports on the clipboard.
#include "ui/models/filegridmodel.h"
#include "ui/frmrecurdir.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <memory>

namespace {

// Each pair gives a test-data path under QUILLON_TESTDATA_DIR and the name it is copied to under
// tree/. The three copies are why Search insists on exactly three files, and "my pic.jpg", the
// name with a space, is the one the SFV, report and hash tests look for by name.
const char* const Sources[][2] = {
    {"Pillow/Tests/images/app13.jpg", "a.jpg"},
    {"Pillow/Tests/images/exif-200dpcm.jpg", "b.jpg"},
    {"libjpeg-turbo/testimages/testorig.jpg", "my pic.jpg"},
};

// One question the window put through its message seam, as recorded by the Dialogs.Answer lambda
// in init. Tests compare its kind and its full text.
struct TAsked {
    TMessageDialogs::TKind Kind;
    QString Text;
};

} // namespace

// Each test slot gets a fresh temporary folder and a fresh window from init, and cleanup drops
// both. Every dialog the window would show is answered through its seams by the fields below, so
// no test ever waits on a person.
class TstLists : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openDialogFollowsLayoutAndKind_data();
    void openDialogFollowsLayoutAndKind();
    void generatedListReadsBackAndVerifies_data();
    void generatedListReadsBackAndVerifies();
    void typedDescriptionIsWritten();
    void overwriteAsksFirst();
    void generateHtmlTogglesTablesAndFilter();
    void unusableListKeepsTheListBefore_data();
    void unusableListKeepsTheListBefore();
    void listedSizesOfFourGibibytesShowWhole();
    void unwritableListShowsTheSystemsTextAndGivesCommandsBack();
    void reportsGoToTheClipboard();
    void sfvIsWrittenAndReadWithoutSizes();
    void imageCrcColumnAndResultsCsv();
    void hashListsAreWrittenAndReadWithTheirHash();
    void bagFolderReadsAsItsStrongestManifest();
    void unsavedListEditsAreAskedAbout();

private:
    void Search();
    void WaitIdle();
    QString Generate(QAction* item);
    QString FileText(const QString& path) const;

    // Holds tree/ with the three copied photos, plus any list a test writes beside it. Nothing is
    // left over from one test to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TFrmRecurDir> m_window;
    // Every message question asked since init, in order. Tests count these to prove that a path
    // asked exactly once, or never asked.
    QList<TAsked> m_asked;
    // Every open, save or folder request the window made, holding its title, filters, filter
    // index, default suffix and flags.
    QList<TFileDialogRequest> m_requests;
    // The path the file dialog seam returns. An empty value stands for a cancelled dialog, so a
    // test sets this before it triggers any item that opens a dialog.
    QString m_chosen;
    // The answer to every message question. It is true by default, so confirmations pass unless a
    // test sets it false, as overwriteAsksFirst does.
    bool m_answer = true;
};

// Builds the fixture in a fixed order: folder, copies, window, seams, then the drop. The seams
// must be in place before any test triggers an item.
void TstLists::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir("tree"));
    for (const auto& source : Sources)
        QVERIFY(QFile::copy(QStringLiteral(QUILLON_TESTDATA_DIR "/") + source[0],
                            m_dir->filePath(QStringLiteral("tree/") + source[1])));
    m_window = std::make_unique<TFrmRecurDir>();
    m_asked.clear();
    m_requests.clear();
    m_answer = true;
    // Records the kind and text of each question before it returns m_answer. Tests can then check
    // what was asked and also steer what happens next.
    m_window->Dialogs.Answer = [this](TMessageDialogs::TKind kind, const QString& text) {
        m_asked.append({kind, text});
        return m_answer;
    };
    // The window never shows a real file dialog: each request is recorded, and the dialog
    // "chooses" whatever m_chosen holds at that moment.
    m_window->FileDialogs.Answer = [this](const TFileDialogRequest& request) {
        m_requests.append(request);
        return m_chosen;
    };
    // Dropping a single file of tree/ gives the window that file's folder to search. Search then
    // expects all three copies from it, and the bag test repeats the same drop for bag/data.
    m_window->WMDropFiles({QFile::encodeName(m_dir->filePath("tree/a.jpg")).toStdString()});
}

// Releases the window before the temporary folder, which QTemporaryDir deletes with everything in
// it when it is destroyed.
void TstLists::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

// Runs a full file search and waits for it to finish. It fails the test unless the window lists
// exactly the three copies, so every test that relies on it starts from that known set.
void TstLists::Search()
{
    m_window->MiPerformFileSearch->trigger();
    WaitIdle();
    QCOMPARE(m_window->FFileList.size(), size_t(3));
}

// Polls while Qt keeps processing events, so background passes and queued updates can finish. The
// search item must be enabled again as well as AtRest, and the test fails if both do not hold
// within 20 seconds.
void TstLists::WaitIdle()
{
    TFrmRecurDir& w = *m_window;
    QTRY_VERIFY_WITH_TIMEOUT(w.AtRest() &&
                                 w.MiPerformFileSearch->isEnabled(),
                             20000);
}

// Triggers a generate item, lets the save dialog answer with m_chosen, waits, and returns the file
// written. The result is empty when nothing could be opened there, as in the unwritable-path test.
QString TstLists::Generate(QAction* item)
{
    item->trigger();
    WaitIdle();
    return FileText(m_chosen);
}

// Returns an empty string when the file cannot be opened, so a missing list compares as "" instead
// of failing here. Bytes are decoded with the local 8-bit codec.
QString TstLists::FileText(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

// The layout value is the item's position in the layouts array and must equal FListFormat. The
// kind is the 1-based read item, and filterIndex is 1-based into Filters. For example, layout 4
// with kind 2 still asks for a CRC-32 SFV list at filter 7, which is Filters[6].
void TstLists::openDialogFollowsLayoutAndKind_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("filterIndex");
    QTest::addRow("text crc") << 0 << 1 << "Select a CRC-32 Quillon list" << 1;
    QTest::addRow("html checksum") << 1 << 2 << "Select a checksum Quillon HTML (table) list" << 3;
    QTest::addRow("csv 32k") << 2 << 3 << "Select a (ScanMaster) 32K checksum CSV (generic) list" << 5;
    QTest::addRow("tab crc") << 3 << 1 << "Select a CRC-32 Tab delimited list" << 6;
    // An SFV list holds CRC-32s whichever read item is chosen.
    QTest::addRow("sfv from checksum item") << 4 << 2 << "Select a CRC-32 SFV list" << 7;
}

// Chooses a layout, then cancels the read dialog by leaving m_chosen empty. It checks the request
// the dialog was given and that a cancel leaves the caption, the list kind (0) and every read
// item's check mark untouched.
void TstLists::openDialogFollowsLayoutAndKind()
{
    QFETCH(int, layout);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, filterIndex);
    TFrmRecurDir& w = *m_window;
    QAction* const layouts[] = {w.MiListIsText, w.MiListIsTableHTML, w.MiListIsCSV, w.MiListIsTabDelimited,
                                w.MiListIsSFV};
    QAction* const reads[] = {w.MiReadCRClist, w.MiReadCheckSumlist, w.MiRead32KChecksumList};
    layouts[layout]->trigger();
    QCOMPARE(int(w.FListFormat), layout);
    const QString caption = w.windowTitle();

    // An empty choice is how the seam reports a cancel. The assertions that follow rely on no list
    // being read.
    m_chosen.clear();  // cancelled
    reads[kind - 1]->trigger();
    QCOMPARE(m_requests.size(), 1);
    const TFileDialogRequest& request = m_requests.constFirst();
    QVERIFY(!request.Save);
    QCOMPARE(request.Title, title);
    QCOMPARE(request.FilterIndex, filterIndex);
    QCOMPARE(request.Filters.size(), 8);
    QCOMPARE(request.Filters[6], QStringLiteral("SFV files (*.SFV)"));
    QCOMPARE(request.Filters[filterIndex - 1].isEmpty(), false);
    QCOMPARE(request.Filters.constLast(), QStringLiteral("All files (*.*)"));
    // A cancelled dialog changes nothing, the radio mark of the read items included.
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(int(w.FListCheckKind), 0);
    for (QAction* read : reads)
        QVERIFY(!read->isChecked());
}

// kind 1, 2 and 3 select CRC-32, checksum and 32K checksum. It is an index plus one into the
// parallel generate, title, read and shown arrays.
void TstLists::generatedListReadsBackAndVerifies_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<bool>("tables");
    QTest::addColumn<int>("kind");
    QTest::addRow("text crc") << false << false << 1;
    QTest::addRow("preformatted checksum") << true << false << 2;
    QTest::addRow("table 32k") << true << true << 3;
}

// Writes a list of the searched files in text, preformatted HTML or HTML table form, then reads it
// back. It checks the window's state after the read and that each of the three files comes out
// verified against its own list.
void TstLists::generatedListReadsBackAndVerifies()
{
    QFETCH(bool, html);
    QFETCH(bool, tables);
    QFETCH(int, kind);
    TFrmRecurDir& w = *m_window;
    Search();
    if (html)
        w.MiGenerateHTML->trigger();
    if (tables)
        w.MiHTMLTables->trigger();
    QAction* const generates[] = {w.MiCRCchecklist, w.MiChecksumList, w.MiChecksum32KList};
    const char* const titles[] = {"Generating a CRC-32 checkfile", "Generating a checksum checkfile",
                                  "Generating a 32K checksum (ScanMaster) checkfile"};
    // The same name serves every kind and format: the default suffix offered is "CRC" whether the
    // list is text or HTML.
    m_chosen = m_dir->filePath("list.crc");
    const QString text = Generate(generates[kind - 1]);
    QCOMPARE(m_requests.size(), 1);
    QVERIFY(m_requests[0].Save);
    QCOMPARE(m_requests[0].Title, QLatin1String(titles[kind - 1]));
    // The save dialog starts on the HTML filter, 3, while HTML generation is on, and on 1
    // otherwise. This matches SdListFilterIndex in the HTML toggle test.
    QCOMPARE(m_requests[0].FilterIndex, html ? 3 : 1);
    QCOMPARE(m_requests[0].DefaultSuffix, QStringLiteral("CRC"));
    QVERIFY(m_asked.isEmpty());
    QVERIFY2(text.contains("Count of files: "), qPrintable(text));
    QCOMPARE(text.startsWith("<HTML>\r\n"), html);
    QCOMPARE(text.contains("<TABLE"), tables);

    // A table list is only read back once the table layout is chosen. The preformatted HTML form
    // reads back under the default layout.
    if (tables)
        w.MiListIsTableHTML->trigger();
    QAction* const reads[] = {w.MiReadCRClist, w.MiReadCheckSumlist, w.MiRead32KChecksumList};
    QAction* const shown[] = {w.MiShowCRC, w.MiShowChecksum, w.MiShow32KChecksum};
    reads[kind - 1]->trigger();
    WaitIdle();
    QTRY_VERIFY(w.AtRest());
    QCOMPARE(w.FCheckList.Count(), 3);
    QCOMPARE(int(w.FListCheckKind), kind);
    QCOMPARE(w.FCheckListFile, std::string("list.crc"));
    const char* const captions[] = {"The JPEG Quillon [CRC list: list.crc]",
                                    "The JPEG Quillon [Checksum list: list.crc]",
                                    "The JPEG Quillon [Checksum-32K list: list.crc]"};
    QCOMPARE(w.windowTitle(), QLatin1String(captions[kind - 1]));
    QVERIFY(reads[kind - 1]->isChecked());
    QVERIFY(shown[kind - 1]->isChecked());
    QVERIFY(w.MiMarkBadFiles->isEnabled());
    QVERIFY(w.MiRenameToList->isEnabled());
    for (const auto& entry : w.FFileList)
        QCOMPARE(int(entry->Status), int(fsVerified));
}

// Types a comment into the first file's grid cell and checks that it is stored raw on the file,
// while the HTML list escapes it.
void TstLists::typedDescriptionIsWritten()
{
    TFrmRecurDir& w = *m_window;
    Search();
    const TFileEntry& first = *w.FFileList[0];
    QVERIFY(first.Row >= 1);
    // The file's Row counts the grid's heading row, and the model's rows do not. Row 1 is
    // therefore model row 0.
    const QModelIndex cell = w.SgFilesModel->index(first.Row - 1, TFileGridModel::gcComment);
    QVERIFY(w.SgFilesModel->setData(cell, QStringLiteral("Typed <here> & now"), Qt::EditRole));
    w.MiGenerateHTML->trigger();
    m_chosen = m_dir->filePath("list.htm");
    // The HTML writer turns <, > and & into entities and writes the description on its own line,
    // indented by two spaces.
    QVERIFY2(Generate(w.MiCRCchecklist).contains("  Typed &lt;here&gt; &amp; now\r\n"), "typed description");
    QCOMPARE(w.FFileList[0]->Description, std::string("Typed <here> & now"));
}

// An existing target file brings up a confirmation first. Declining it leaves the old content
// untouched, and accepting it writes a new list over it.
void TstLists::overwriteAsksFirst()
{
    TFrmRecurDir& w = *m_window;
    Search();
    m_chosen = m_dir->filePath("old.crc");
    {
        QFile old(m_chosen);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old list");
    }
    m_answer = false;
    w.MiCRCchecklist->trigger();
    WaitIdle();
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked[0].Kind, TMessageDialogs::mdConfirmation);
    QCOMPARE(m_asked[0].Text, m_chosen + " already exists. Overwrite file?");
    QCOMPARE(FileText(m_chosen), QStringLiteral("old list"));

    m_answer = true;
    QVERIFY(Generate(w.MiCRCchecklist).startsWith("Generated by: "));
}

// The tables item is usable only while HTML generation is checked, and switching HTML off also
// unchecks tables. The save filter moves between 3 and 1 with it.
void TstLists::generateHtmlTogglesTablesAndFilter()
{
    TFrmRecurDir& w = *m_window;
    QVERIFY(!w.MiHTMLTables->isEnabled());
    w.MiGenerateHTML->trigger();
    QVERIFY(w.MiHTMLTables->isEnabled());
    QCOMPARE(w.SdListFilterIndex, 3);
    w.MiHTMLTables->trigger();
    QVERIFY(w.MiHTMLTables->isChecked());
    w.MiGenerateHTML->trigger();
    QVERIFY(!w.MiHTMLTables->isEnabled());
    QVERIFY(!w.MiHTMLTables->isChecked());
    QCOMPARE(w.SdListFilterIndex, 1);

    // After one trigger each, all four flags read false, so a fresh window starts with sizes,
    // dimensions, descriptions and spaced names switched on.
    w.MiIncludeFilesize->trigger();
    w.MiIncludeDimension->trigger();
    w.MiIncludeDescriptions->trigger();
    w.MiAllowForSpacedNames->trigger();
    QVERIFY(!w.FIncludeSize && !w.FIncludeDimension && !w.FIncludeDescriptions && !w.FAllowSpacedNames);
}

void TstLists::unusableListKeepsTheListBefore_data()
{
    QTest::addColumn<QByteArray>("bytes");  // the chosen file's content; empty: no such file
    QTest::addColumn<QString>("layout");    // the layout item chosen before reading
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");      // what the message says after the file's path or name

    // Builds a 5000-byte file that is not text, for the "binary file" row.
    QByteArray binary;
    for (int i = 0; i < 5000; ++i)
        binary.append(char(i * 7919 % 251));
    const int error = TMessageDialogs::mdError;
    const int warning = TMessageDialogs::mdWarning;
    // An empty byte array means the test writes no file, so the read fails at opening. The error
    // then carries the system's text after the path.
    QTest::addRow("missing file") << QByteArray() << "MiListIsText" << error << ": No such file or directory";
    QTest::addRow("only blank lines") << QByteArray("\r\n\r\n") << "MiListIsText" << warning
                                      << "No verification lines found in ";
    QTest::addRow("binary file") << binary << "MiListIsText" << warning << "No verification lines found in ";
    // A line that is valid in the text layout gives nothing when the HTML table layout is chosen,
    // and that counts as no lines found.
    QTest::addRow("text list read as HTML table")
        << QByteArray("a.jpg  12,345  10 x  20  0A1B2C3D\r\n") << "MiListIsTableHTML" << warning
        << "No verification lines found in ";
    // The heading names CRC-32, but the list is read through the checksum item. The mismatch is
    // reported instead of the figures being read as checksums.
    QTest::addRow("CRC-32 list read as checksum list")
        << QByteArray("Filename   Filesize      W x H      CRC-32\r\na.jpg  12,345  10 x  20  0A1B2C3D\r\n")
        << "MiListIsText" << warning << "The list's heading names CRC-32 figures, but Checksum was chosen: ";
}

// A list that cannot be read, or gives no line in the chosen layout, says so
// and leaves the list loaded before in place: linked, described and shown as
// it was, so nothing claims a verification against a list that is not there.
void TstLists::unusableListKeepsTheListBefore()
{
    // The first part loads a good CRC list and records the caption and every file's ListIndex. The
    // second part attempts the unusable read, and the state checked afterwards must match that
    // record exactly.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, layout);
    QFETCH(int, kind);
    QFETCH(QString, text);
    TFrmRecurDir& w = *m_window;
    Search();
    m_chosen = m_dir->filePath("list.crc");
    Generate(w.MiCRCchecklist);
    w.MiReadCRClist->trigger();
    WaitIdle();
    QCOMPARE(w.FCheckList.Count(), 3);
    const QString caption = w.windowTitle();
    std::vector<int32_t> links;
    for (const auto& entry : w.FFileList)
        links.push_back(entry->ListIndex);

    m_chosen = m_dir->filePath("other.crc");
    if (!bytes.isEmpty()) {
        QFile file(m_chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // findChild looks the action up by its object name, so this row's layout string must equal the
    // action's objectName.
    w.findChild<QAction*>(layout)->trigger();
    w.MiReadCheckSumlist->trigger();
    WaitIdle();
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(int(m_asked[0].Kind), kind);
    // The warning names the file as the caption does; the error gives its path.
    QCOMPARE(m_asked[0].Text, kind == TMessageDialogs::mdWarning ? text + "other.crc" : m_chosen + text);
    QCOMPARE(w.FCheckList.Count(), 3);
    std::vector<int32_t> linksAfter;
    for (const auto& entry : w.FFileList)
        linksAfter.push_back(entry->ListIndex);
    QCOMPARE(linksAfter, links);
    QCOMPARE(w.windowTitle(), caption);
    // The kind stays 1, which is CRC-32 from the earlier read, even though the failed read was a
    // checksum read.
    QCOMPARE(int(w.FListCheckKind), 1);
    QCOMPARE(w.FCheckListFile, std::string("list.crc"));
    QVERIFY(w.MiReadCRClist->isChecked());
    QVERIFY(!w.MiReadCheckSumlist->isChecked());
}

// Sizes of 2 GiB and more are real: the checklist view shows them whole.
void TstLists::listedSizesOfFourGibibytesShowWhole()
{
    // Reads a hand-written two-line list without any search. Each line's size lies past a 32-bit
    // boundary: 4,294,967,296 is 2^32, and 2147483648 is 2^31 with no separators.
    TFrmRecurDir& w = *m_window;
    m_chosen = m_dir->filePath("big.crc");
    {
        QFile file(m_chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("HUGE.JPG  4,294,967,296  640 x  480  0A1B2C3D\r\n"
                   "LARGE.JPG  2147483648  640 x  480  0A1B2C3E\r\n");
    }
    w.MiReadCRClist->trigger();
    WaitIdle();
    QCOMPARE(w.FCheckList.Count(), 2);
    w.MiShowCheckList->trigger();
    // The checklist view has one model row per list line, with no heading row, so the two lines
    // are rows 0 and 1.
    QTRY_COMPARE(w.SgFilesModel->rowCount(), 2);
    QStringList sizes;
    for (int row = 0; row < 2; ++row)
        sizes << w.SgFilesModel->index(row, TFileGridModel::gcSize).data().toString();
    // Both sizes come back grouped with commas, whether or not the list wrote them that way.
    QCOMPARE(sizes, (QStringList{"4,294,967,296", "2,147,483,648"}));
}

// The chosen path lies in folders that do not exist, so the write fails. The message is the path
// followed by the system's text, and the search and generate items must be usable again
// afterwards.
void TstLists::unwritableListShowsTheSystemsTextAndGivesCommandsBack()
{
    TFrmRecurDir& w = *m_window;
    Search();
    m_chosen = m_dir->filePath("no/such/dir/list.crc");
    Generate(w.MiCRCchecklist);
    QTRY_COMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked[0].Kind, TMessageDialogs::mdError);
    QCOMPARE(m_asked[0].Text, m_chosen + ": No such file or directory");
    QVERIFY(w.MiPerformFileSearch->isEnabled());
    QVERIFY(w.MiCRCchecklist->isEnabled());
}

// After a list is made, one byte is appended to b.jpg and "my pic.jpg" is deleted before a fresh
// search and read. b.jpg is then bad and "my pic.jpg" missing, the wanted list names both, and
// a.jpg appears in none.
void TstLists::reportsGoToTheClipboard()
{
    TFrmRecurDir& w = *m_window;
    Search();
    m_chosen = m_dir->filePath("list.crc");
    Generate(w.MiCRCchecklist);
    {
        QFile damaged(m_dir->filePath("tree/b.jpg"));
        QVERIFY(damaged.open(QIODevice::Append));
        damaged.write("x");
    }
    QVERIFY(QFile::remove(m_dir->filePath("tree/my pic.jpg")));
    w.MiPerformFileSearch->trigger();
    WaitIdle();
    w.MiReadCRClist->trigger();
    WaitIdle();
    QTRY_VERIFY(w.AtRest());

    const struct {
        QAction* item;
        const char* kind;
        QStringList names;
    } reports[] = {
        {w.MiBadList, "bad files list", {"b.jpg"}},
        {w.MiMissingList, "missing files list", {"my pic.jpg"}},
        {w.MiWantedList, "wanted files list", {"b.jpg", "my pic.jpg"}},
    };
    for (const auto& report : reports) {
        // Clearing the clipboard first lets the wait below detect this report's text instead of
        // the previous one's.
        QGuiApplication::clipboard()->clear();
        report.item->trigger();
        QTRY_VERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY2(text.contains(QStringLiteral("Generated as: ") + report.kind + "\r\nVerification: list.crc\r\n"),
                 qPrintable(text));
        for (const QString& name : report.names)
            QVERIFY2(text.contains("\r\n" + name + " "), qPrintable(text));
        QVERIFY(!text.contains("a.jpg"));
        QVERIFY(text.contains(QStringLiteral("Count of files: %1").arg(report.names.size())));
    }
}


// SFV lists carry no sizes. The written list begins with a comment line. Read back through the 32K
// item, it still gives CRC-32 figures, checks the CRC read item and marks each size SizeNotListed.
void TstLists::sfvIsWrittenAndReadWithoutSizes()
{
    TFrmRecurDir& w = *m_window;
    QCOMPARE(w.MiListIsSFV->text(), QStringLiteral("List is S&FV"));
    // The item's data value 4 is the same index as the SFV layout at position 4 in the open-dialog
    // test.
    QCOMPARE(w.MiListIsSFV->data().toInt(), 4);
    QCOMPARE(w.MiGenerateSFV->text(), QStringLiteral("Generate S&FV"));
    Search();
    m_chosen = m_dir->filePath("list.sfv");
    const QString text = Generate(w.MiGenerateSFV);
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests[0].Title, QStringLiteral("Generating an SFV checkfile"));
    QCOMPARE(m_requests[0].DefaultSuffix, QStringLiteral("SFV"));
    QVERIFY2(text.startsWith("; Generated by: "), qPrintable(text));
    QVERIFY2(text.contains("\r\nmy pic.jpg "), qPrintable(text));

    w.MiListIsSFV->trigger();
    QCOMPARE(int(w.FListFormat), int(lfSfv));
    w.MiRead32KChecksumList->trigger();
    WaitIdle();
    QTRY_VERIFY(w.AtRest());
    QCOMPARE(w.FCheckList.Count(), 3);
    QCOMPARE(w.FCheckList.Entry(0).Size, SizeNotListed);
    QCOMPARE(int(w.FListCheckKind), int(lkCRC32));
    QCOMPARE(w.windowTitle(), QStringLiteral("The JPEG Quillon [SFV list, sizes not compared: list.sfv]"));
    QVERIFY(w.MiReadCRClist->isChecked());
    QVERIFY(!w.MiRead32KChecksumList->isChecked());
    QVERIFY(w.MiShowCRC->isChecked());
    for (const auto& entry : w.FFileList)
        QCOMPARE(int(entry->Status), int(fsVerified));
    // The checklist view shows the lines: no size rather than a made-up one.
    w.MiShowCheckList->trigger();
    QTRY_VERIFY(w.AtRest());
    QCOMPARE(w.SgFilesModel->index(0, TFileGridModel::gcSize).data().toString().trimmed(), QString());
    // An SFV line gives a CRC-32 shown as eight hex digits, while the size cell stays blank.
    QCOMPARE(w.SgFilesModel->index(0, TFileGridModel::gcCheckFigure).data().toString().size(), 8);
}

// The image CRC column needs the deep check switched on before the search. The list then gets one
// "image2:" entry per file, and the results CSV has a header row plus one row per file, four in
// all.
void TstLists::imageCrcColumnAndResultsCsv()
{
    TFrmRecurDir& w = *m_window;
    QCOMPARE(w.MiIncludeImageCRC->text(), QStringLiteral("Include &image CRC"));
    QVERIFY(!w.MiIncludeImageCRC->isChecked());
    QVERIFY(!w.FIncludeImageCRC);
    // The image CRC is taken with the deep check.
    w.MiDecodeImageData->trigger();
    Search();
    w.MiIncludeImageCRC->trigger();
    QVERIFY(w.FIncludeImageCRC);
    m_chosen = m_dir->filePath("list.crc");
    const QString text = Generate(w.MiCRCchecklist);
    QVERIFY2(text.contains("Image CRC"), qPrintable(text));
    QCOMPARE(text.count("  image2:"), 3);

    m_requests.clear();
    m_chosen = m_dir->filePath("results.csv");
    w.MiResultsAsCSV->trigger();
    WaitIdle();
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests[0].DefaultSuffix, QStringLiteral("CSV"));
    const QStringList rows = FileText(m_chosen).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Empty pieces are skipped, so a trailing CRLF does not add a fifth row.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], QStringLiteral("path,name,size,width,height,CRC-32,checksum,32K checksum,status,decode verdict"));
    QVERIFY2(rows.filter(QStringLiteral(",my pic.jpg,")).size() == 1, qPrintable(rows.join('\n')));
    QVERIFY(m_asked.isEmpty());
}

// A line added to the loaded list marks the caption until the list is saved;
// closing, clearing or loading another list first asks whether to save the
// edits (a new list in the loaded list's layout and kind), discard them or
// cancel.
void TstLists::unsavedListEditsAreAskedAbout()
{
    // The window is shown because close() is being tested: it returns false whenever closing is
    // refused or deferred.
    TFrmRecurDir& w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Search();
    m_chosen = m_dir->filePath("list.crc");
    Generate(w.MiCRCchecklist);
    // new.jpg is copied in after list.crc is written, so it is the one file the list does not
    // name.
    QVERIFY(QFile::copy(QStringLiteral(QUILLON_TESTDATA_DIR "/libjpeg-turbo/testimages/testimgint.jpg"),
                        m_dir->filePath("tree/new.jpg")));
    w.MiPerformFileSearch->trigger();
    WaitIdle();
    w.MiReadCRClist->trigger();
    WaitIdle();
    const QString caption = QStringLiteral("The JPEG Quillon [CRC list: list.crc]");
    QCOMPARE(w.windowTitle(), caption);
    // Hovering over new.jpg's grid row enables "Add to list". Adding it gives four list lines and
    // puts "*" before the caption.
    const auto addNewFile = [&] {
        const auto added = std::find_if(w.FFileList.begin(), w.FFileList.end(),
                                        [](const auto& entry) { return entry->Name == "new.jpg"; });
        QVERIFY(added != w.FFileList.end());
        w.SgFilesMouseMove(0, (*added)->Row);
        QVERIFY(w.MiAddToList->isEnabled());
        w.MiAddToList->trigger();
        WaitIdle();
        QCOMPARE(w.FCheckList.Count(), 4);
        QCOMPARE(w.windowTitle(), QStringLiteral("*") + caption);
    };
    addNewFile();

    QStringList askedToSave;
    TMessageDialogs::TSaveChoice choice = TMessageDialogs::scCancel;
    // Records each save question and returns choice. The first round answers cancel to close,
    // clear and read alike, which is why three questions are expected.
    w.Dialogs.AnswerSave = [&](const QString& text) {
        askedToSave << text;
        return choice;
    };
    // Cancelled, nothing goes.
    QVERIFY(!w.close());
    w.MiClearVerificationList->trigger();
    w.MiReadCRClist->trigger();
    WaitIdle();
    QCOMPARE(askedToSave.size(), 3);
    QCOMPARE(askedToSave[0], QStringLiteral("The verification list list.crc has changes that are not saved. "
                                            "Save them in a new list first?"));
    QVERIFY(w.isVisible());
    QCOMPARE(w.FCheckList.Count(), 4);
    QCOMPARE(w.windowTitle(), QStringLiteral("*") + caption);

    // Discarded, the list file is read again.
    choice = TMessageDialogs::scDiscard;
    // Discarding drops the added line by reading list.crc again: three lines, an unmarked caption
    // and one more question.
    w.MiReadCRClist->trigger();
    WaitIdle();
    QCOMPARE(w.FCheckList.Count(), 3);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(askedToSave.size(), 4);

    // Saved: a new list of the loaded kind with the new line, then the window closes.
    addNewFile();
    choice = TMessageDialogs::scSave;
    m_requests.clear();
    m_chosen = m_dir->filePath("saved.crc");
    // close() returns false at first. Choosing save opens the save dialog with the CRC-32 title
    // for a new list, and the window hides only after the list is written, so the test waits up to
    // 20 seconds for that.
    QVERIFY(!w.close());
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests[0].Title, QStringLiteral("Generating a CRC-32 checkfile"));
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 20000);
    QVERIFY2(FileText(m_chosen).contains(QStringLiteral("new.jpg")), qPrintable(FileText(m_chosen)));
    QCOMPARE(w.windowTitle(), caption);
}

QTEST_MAIN(TstLists)
void TstLists::hashListsAreWrittenAndReadWithTheirHash()
{
    TFrmRecurDir& w = *m_window;
    QCOMPARE(w.MiListIsHashSum->text(), QStringLiteral("List is &md5sum/sha*sum"));
    QCOMPARE(w.MiGenerateSHA256Sum->text(), QStringLiteral("Generate sha&256sum"));
    Search();
    // Examined without SHA-256: nothing to write, and the user is told why.
    m_chosen = m_dir->filePath("SHA256SUMS");
    Generate(w.MiGenerateSHA256Sum);
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests[0].Title, QStringLiteral("Generating an sha256sum file"));
    QCOMPARE(m_asked.size(), 1);
    QVERIFY2(m_asked[0].Text.contains("3 were examined without the list's hash"), qPrintable(m_asked[0].Text));
    // The search after it takes the hash.
    Search();
    const QString text = Generate(w.MiGenerateSHA256Sum);
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(!text.contains('\r'), qPrintable(text));
    for (const QString& line : lines)
        QVERIFY2(QRegularExpression("^[0-9a-f]{64}  tree/(a|b|my pic)\\.jpg$").match(line).hasMatch(), qPrintable(line));

    // An MD5 list the tool wrote, read while the files hold no MD5: they are
    // examined again for it and verify.
    QVERIFY(QProcess::execute("sh", {"-c", "cd \"$0\" && md5sum tree/*.jpg > MD5SUMS", m_dir->path()}) == 0);
    w.MiListIsHashSum->trigger();
    QCOMPARE(int(w.FListFormat), int(lfHashSum));
    m_chosen = m_dir->filePath("MD5SUMS");
    // In the hash-sum layout the list's own hash sets the kind to MD5, whichever read item is
    // used. For that reason the checksum item stays unchecked.
    w.MiReadCheckSumlist->trigger();
    WaitIdle();
    QTRY_VERIFY(w.AtRest());
    QCOMPARE(w.FCheckList.Count(), 3);
    QCOMPARE(int(w.FListCheckKind), int(lkMD5));
    QCOMPARE(w.windowTitle(), QStringLiteral("The JPEG Quillon [MD5 list: MD5SUMS]"));
    QVERIFY(!w.MiReadCheckSumlist->isChecked());
    for (const auto& entry : w.FFileList) {
        QCOMPARE(int(entry->Status), int(fsVerified));
        // Each file now holds a 32-digit MD5, taken when the files were examined again for this
        // list.
        QCOMPARE(entry->Header->FHashes.Hex[hkMD5].size(), size_t(32));
    }
}

// Builds a bag whose payload is the three photos, with both SHA-256 and SHA-512 manifests. Chosen
// as a folder in the bag layout, it reads as the SHA-512 manifest, and each payload file verifies.
void TstLists::bagFolderReadsAsItsStrongestManifest()
{
    TFrmRecurDir& w = *m_window;
    QCOMPARE(w.MiListIsBag->text(), QStringLiteral("List is a Ba&gIt bag"));
    // The photos as a bag's payload, with the manifests coreutils writes.
    QVERIFY(QProcess::execute("sh", {"-c",
                                     "cd \"$0\" && mkdir -p bag/data && cp tree/*.jpg bag/data/ && cd bag"
                                     " && printf 'BagIt-Version: 1.0\\nTag-File-Character-Encoding: UTF-8\\n' > bagit.txt"
                                     " && sha256sum data/*.jpg > manifest-sha256.txt"
                                     " && sha512sum data/*.jpg > manifest-sha512.txt",
                                     m_dir->path()})
            == 0);
    // The search folder switches from tree/ to bag/data, so the files being checked are the ones
    // the manifests list.
    w.MiClearDirectories->trigger();
    w.WMDropFiles({QFile::encodeName(m_dir->filePath("bag/data/a.jpg")).toStdString()});
    Search();
    w.MiListIsBag->trigger();
    QCOMPARE(int(w.FListFormat), int(lfBag));
    m_chosen = m_dir->filePath("bag");
    w.MiReadCRClist->trigger();
    WaitIdle();
    QTRY_VERIFY(w.AtRest());
    QCOMPARE(m_requests.size(), 1);
    // In the bag layout the dialog asks for a folder, and m_chosen is set to the bag itself.
    QVERIFY(m_requests[0].Directory);
    QCOMPARE(w.FCheckList.Count(), 3);
    QCOMPARE(int(w.FListCheckKind), int(lkSHA512));
    QCOMPARE(w.windowTitle(), QStringLiteral("The JPEG Quillon [SHA-512 list: bag]"));
    for (const auto& entry : w.FFileList)
        QCOMPARE(int(entry->Status), int(fsVerified));
}

#include "tst_lists.moc"
