// The marking menu and the verification-list editing commands, driven through
// the real window over real JPEG files in a temporary directory: the whole
// pipeline runs (search, sort, verification, examination), the questions are
// answered through the window's message seam, and the outcome is checked on
// disk, in the lists and in the window's command states.
#include "photofolderwindow.h"

#include "ui/models/filegridmodel.h"
#include "ui/frmrecurdir.h"
#include "ui/statuspanels.h"

#include "lists/markfiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Four examined files: a, b and c are listed (b with a wrong size), d is not.
const char* const Sources[][2] = {
    {"Pillow/Tests/images/app13.jpg", "a.jpg"},
    {"Pillow/Tests/images/broken_exif_dpi.jpg", "b.jpg"},
    {"Pillow/Tests/images/empty_gps_ifd.jpg", "c.jpg"},
    {"Pillow/Tests/images/exif-200dpcm.jpg", "d.jpg"},
};

} // namespace

// Each slot runs between init and cleanup, so every test starts from a freshly opened window over
// the four copied files with no list loaded. m_photos is the shared fixture: it holds the window,
// the folder, the recorded questions in Asked and the yes or no that Answer gives them. m_dataHome
// and m_oldDataHome swap the user's data folder for a temporary one while tests run.
class TstMarking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void executeAction_data();
    void executeAction();
    void cancelStartsNothing();
    void enterInTheRealQuestionChangesNothing();
    void trashedFileCanBeRestored();
    void everyFileDifferingWarnsAndAsksAgain();
    void deepCheckFindsTheDamagedFileWithoutAList();
    void vanishedAndProtectedFilesAreSkipped();
    void markBadFilesVerifiesAgain();
    void markingAnEmptyListComesBackToIdle();
    void addToListTakesTheTypedDescription();
    void addToListOfAListedFileAsksNothing();
    void forceToListKeepsNameAndDescription();
    void forceToListReportsABrokenLink();
    void clearWhileAPassRunsIsRefused();
    void clearDropsTheList();
    void renameToListFollowsTheListsCase();
    void renameToListCancelled();

private:
    void LoadList();
    void Search();
    QStringList NamesOnDisk() const;

    TPhotoFolderWindow m_photos;
    // The user's data folder while a test runs, so that the Trash is one of its own.
    std::unique_ptr<QTemporaryDir> m_dataHome;
    QByteArray m_oldDataHome;
};

void TstMarking::initTestCase()
{
    // qgetenv gives an empty array both when the variable is unset and when it is set to nothing,
    // so cleanupTestCase cannot tell these two apart.
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
}

void TstMarking::cleanupTestCase()
{
    // An empty saved value is taken as unset, so a variable that was set to an empty string ends
    // the run unset.
    if (m_oldDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldDataHome);
    // Only the last test's folder is left by now; init drops each earlier one when it makes the
    // next.
    m_dataHome.reset();
}

void TstMarking::init()
{
    // Assigning the new pointer destroys the previous test's QTemporaryDir, which deletes that
    // folder and any Trash inside it, so no test sees another's trashed files.
    m_dataHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataHome->isValid());
    // Set before Open, so the window is opened while the data folder already points at this test's
    // directory.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome->path()));
    // Sources pairs each image with the name it gets in the folder: a.jpg, b.jpg, c.jpg and d.jpg.
    m_photos.Open(Sources);
}

void TstMarking::cleanup()
{
    // Closing here means the next init opens a new window, with no list or marking option left
    // over from this test.
    m_photos.Close();
}

// A list as a read would leave it: sizes only, so no figure is compared.
void TstMarking::LoadList()
{
    // Worked sizes: if a.jpg holds 5000 bytes and b.jpg 7000, the lines read 5000 and 7001, so
    // only b reads as size-differing. Line names are upper-cased ("a.jpg" becomes "A.JPG") while
    // the files keep lower case, which the rename-to-list test relies on. d.jpg gets no line, so
    // it reads as unlisted.
    TFrmRecurDir& w = *m_photos.Window;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        auto line = std::make_unique<TCheckEntry>();
        line->Size = QFileInfo(m_photos.Dir->filePath(name)).size() + (name[0] == 'b' ? 1 : 0);
        line->Description = std::string("line ") + name;
        w.FCheckList.Append(QByteArray(name).toUpper().toStdString(), std::move(line));
    }
    // Sorted once, after all three lines are in.
    w.FCheckList.Sort();
    w.FListCheckKind = lkCRC32;
    // With no check figure, verification can compare sizes only.
    w.FListHasCheckFigure = false;
    // Enabled by hand, as they would be after a list is read.
    w.MiMarkBadFiles->setEnabled(true);
    w.MiRenameToList->setEnabled(true);
}

void TstMarking::Search()
{
    // The search runs the whole pipeline; WaitIdle returns only once it has finished, so the
    // four-entry count is final.
    m_photos.Window->MiPerformFileSearch->trigger();
    m_photos.WaitIdle();
    QCOMPARE(m_photos.Window->FFileList.size(), size_t(4));
}

QStringList TstMarking::NamesOnDisk() const
{
    // Hidden files are listed too, so a name the action leaves starting with a dot would still
    // show up in the comparison.
    QStringList names = QDir(m_photos.Dir->path()).entryList(QDir::Files | QDir::Hidden);
    std::sort(names.begin(), names.end());  // byte order: upper case first
    return names;
}

void TstMarking::executeAction_data()
{
    // Per row: the object name of the marking option, the exact confirmation text, the names
    // expected on disk afterwards, the file-list size afterwards and the closing summary.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("summary");

    // Renaming keeps all four entries; deleting and trashing drop b, leaving three.
    QTest::addRow("rename to BAD") << "MiRenameToBAD"
                                   << "Rename marked (other than unknown) files to *.BAD\n\n1 file: b.jpg"
                                   << QStringList{"a.jpg", "b.BAD", "c.jpg", "d.jpg"} << 4
                                   << "1 file renamed to *.BAD";
    QTest::addRow("add BAD") << "MiAddBADToName"
                             << "Add '.BAD' to marked (other than unknown) files' names\n\n1 file: b.jpg"
                             << QStringList{"a.jpg", "b.jpg.BAD", "c.jpg", "d.jpg"} << 4
                             << "1 file given .BAD";
    QTest::addRow("delete") << "MiDeleteBadFiles"
                            << "Delete all marked (other than unknown) files\n\n1 file: b.jpg\n"
                               "They are removed for good: they do not go to the Trash."
                            << QStringList{"a.jpg", "c.jpg", "d.jpg"} << 3 << "1 file deleted";
    QTest::addRow("trash") << "MiMoveToTrash"
                           << "Move all marked (other than unknown) files to the Trash\n\n1 file: b.jpg\n"
                              "The desktop's file manager can restore them from there."
                           << QStringList{"a.jpg", "c.jpg", "d.jpg"} << 3 << "1 file moved to the Trash";
}

void TstMarking::executeAction()
{
    QFETCH(QString, item);
    QFETCH(QString, question);
    QFETCH(QStringList, onDisk);
    QFETCH(int, entries);
    QFETCH(QString, summary);
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    // Precondition: b must read size-differing before any option is chosen, or the question would
    // list no file.
    QCOMPARE(w.FFileList[size_t(m_photos.IndexOf("b.jpg"))]->Status, uint8_t(fsSizeDiffers));

    // Options are found by object name, so each data row drives a different action through the
    // same steps; choosing one must leave it checked.
    w.findChild<QAction*>(item)->trigger();
    QVERIFY(w.findChild<QAction*>(item)->isChecked());
    w.MiExecuteMarkingOption->trigger();
    // The one confirmation comes before any work, so it is checked before WaitIdle.
    QCOMPARE(m_photos.Asked.size(), 1);
    QCOMPARE(m_photos.Asked[0].Kind, TMessageDialogs::mdConfirmation);
    QCOMPARE(m_photos.Asked[0].Text, question);
    m_photos.WaitIdle();

    QCOMPARE(NamesOnDisk(), onDisk);
    QCOMPARE(int(w.FFileList.size()), entries);
    QVERIFY(w.MiExecuteMarkingOption->isEnabled());
    QVERIFY(w.MiMarkBadFiles->isEnabled());
    QVERIFY(w.MiRenameToList->isEnabled());
    // The verification after the re-sort links every remaining file again; a
    // renamed file still matches its line and is still bad.
    for (const auto& entry : w.FFileList) {
        // front() == 'b' matches b.jpg, b.BAD and b.jpg.BAD alike, so a renamed b must still be
        // bad.
        if (entry->Name.front() == 'b')
            QCOMPARE(entry->Status, uint8_t(fsSizeDiffers));
        // Each file that has a line must be linked back from that line, checked through its index
        // after the re-sort.
        if (entry->ListIndex >= 0)
            QCOMPARE(w.FCheckList.Entry(entry->ListIndex).FileIndex, m_photos.IndexOf(entry->Name));
    }
    // Lines are looked up by their upper-case name; once b is deleted or trashed, its line stays
    // in the list but links to no file.
    const int lineB = w.FCheckList.Find("B.JPG");
    if (entries == 3)
        QCOMPARE(w.FCheckList.Entry(lineB).FileIndex, -1);

    // What the action did is told in a message and stays in the status line,
    // before what the files and lines have come to.
    QTRY_COMPARE(m_photos.Asked.size(), 2);
    // The summary arrives as a second message, after the re-verification; QTRY_COMPARE above waits
    // for it.
    QCOMPARE(m_photos.Asked[1].Kind, TMessageDialogs::mdInformation);
    QCOMPARE(m_photos.Asked[1].Text, summary);
    // With b gone its line counts as missing; with b renamed it still counts as bad. d has no line
    // either way.
    const QString counts = entries == 3 ? QStringLiteral("2 verified, 1 missing, 1 not in the list")
                                        : QStringLiteral("2 verified, 1 bad, 1 not in the list");
    // The status line keeps the summary and the counts, joined by "; ", in its tooltip.
    QVERIFY(!w.LbSummary->isHidden());
    QCOMPARE(w.LbSummary->toolTip(), summary + QStringLiteral("; ") + counts);
}

// With "Decode image data" on and no list, the one file whose picture data
// is cut short reads "damaged", is the one bad file counted and drawn, and is
// the one file the marking action touches, after the usual question.
void TstMarking::deepCheckFindsTheDamagedFileWithoutAList()
{
    TFrmRecurDir& w = *m_photos.Window;
    QFile damaged(m_photos.Dir->filePath("d.jpg"));
    // Cutting the file to two thirds, e.g. 3000 bytes to 2000, leaves the picture data short while
    // the header can still be read.
    QVERIFY(damaged.resize(damaged.size() * 2 / 3));

    Search();
    // Third status panel; before decoding nothing can be bad without a list.
    QCOMPARE(w.SbStatus->Text(3), QStringLiteral("bad: 0"));  // not decoded: nothing to tell

    QVERIFY(!w.MiDecodeImageData->isChecked());
    // Turning decoding on takes a new search to apply.
    w.MiDecodeImageData->trigger();
    QVERIFY(w.FDecodeImages);
    Search();
    for (const auto& entry : w.FFileList) {
        QVERIFY(entry->Header && entry->Header->FDecoded);
        // With no list, every file other than d stays unchecked rather than verified.
        QCOMPARE(entry->Status, uint8_t(entry->Name == "d.jpg" ? fsDamaged : fsUnchecked));
    }
    QCOMPARE(w.SbStatus->Text(3), QStringLiteral("bad: 1"));

    w.MiAddBADToName->trigger();
    // The fixture answers yes here, so only d is renamed, as the disk check below shows.
    w.MiExecuteMarkingOption->trigger();
    QCOMPARE(m_photos.Asked.size(), 1);
    QCOMPARE(m_photos.Asked[0].Kind, TMessageDialogs::mdConfirmation);
    m_photos.WaitIdle();
    QCOMPARE(NamesOnDisk(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg.BAD"}));
}

void TstMarking::cancelStartsNothing()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    // The recorded question is answered no.
    m_photos.Answer = false;
    w.MiDeleteBadFiles->trigger();
    w.MiExecuteMarkingOption->trigger();
    QCOMPARE(m_photos.Asked.size(), 1);
    // Refusing must neither start a pass nor leave the window busy, and the marking command stays
    // usable.
    QVERIFY(!w.Busy());
    QVERIFY(w.AtRest());
    QVERIFY(w.MiExecuteMarkingOption->isEnabled());
    QCOMPARE(NamesOnDisk(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

// The question as the user sees it: Enter gives its default button, which
// must be the one that changes nothing.
void TstMarking::enterInTheRealQuestionChangesNothing()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    w.MiDeleteBadFiles->trigger();
    // With no answer hook the question is put up as a real message box, which the timer below
    // finds.
    w.Dialogs.Answer = nullptr;
    QString text;
    QString defaultButton;
    QTimer poll;
    // The trigger below blocks while the box is open, so the timer, firing inside the box's own
    // event loop every 10 ms, reads it and presses Return.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        text = box->text();
        // A box with no default button gives an empty string, which fails the comparison below.
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(10);
    w.MiExecuteMarkingOption->trigger();

    QVERIFY(text.startsWith(QStringLiteral("Delete all marked (other than unknown) files")));
    QVERIFY(text.contains(QStringLiteral("removed for good")));
    // The label of a stock Cancel button is taken from a reference box, so the comparison holds in
    // any locale.
    const QMessageBox reference(QMessageBox::Question, {}, {}, QMessageBox::Cancel);
    QCOMPARE(defaultButton, reference.button(QMessageBox::Cancel)->text());
    QVERIFY(w.AtRest());
    QCOMPARE(NamesOnDisk(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

// The file moved to the Trash lies in its files/ with an info naming where it
// was; put back there, it is the file it was.
void TstMarking::trashedFileCanBeRestored()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    // b's bytes are read before trashing to compare after the restore; a failed read gives an
    // empty array.
    const QByteArray bytes = [&] {
        QFile b(m_photos.Dir->filePath("b.jpg"));
        return b.open(QIODevice::ReadOnly) ? b.readAll() : QByteArray();
    }();
    w.MiMoveToTrash->trigger();
    // Choosing the option sets the window's marking action.
    QCOMPARE(w.FMarkAction, maTrash);
    w.MiExecuteMarkingOption->trigger();
    m_photos.WaitIdle();
    QCOMPARE(NamesOnDisk(), (QStringList{"a.jpg", "c.jpg", "d.jpg"}));

    // The Trash lives under the temporary data folder set in init.
    const QDir trash(m_dataHome->filePath(QStringLiteral("Trash")));
    QFile info(trash.filePath(QStringLiteral("info/b.jpg.trashinfo")));
    QVERIFY(info.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = info.readAll().split('\n');
    QCOMPARE(lines.value(0), QByteArray("[Trash Info]"));
    // The second line holds Path= followed by the percent-encoded original path; the prefix is cut
    // off before decoding.
    const QByteArray origin = QByteArray::fromPercentEncoding(lines.value(1).mid(int(qstrlen("Path="))));
    // The canonical path is expected, since the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QFile::decodeName(origin),
             QFileInfo(m_photos.Dir->path()).canonicalFilePath() + QStringLiteral("/b.jpg"));
    // Moving the file back to the recorded path is the restore.
    QVERIFY(QFile::rename(trash.filePath(QStringLiteral("files/b.jpg")), QFile::decodeName(origin)));
    QFile restored(m_photos.Dir->filePath("b.jpg"));
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.readAll(), bytes);
}

// A list every examined file differs from is likelier read the wrong way than
// a folder of damaged photos: the window says so beside the counters, and
// marking asks a second time, naming the count, before it acts.
void TstMarking::everyFileDifferingWarnsAndAsksAgain()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    // Making A and C one byte off as well leaves every listed file differing.
    for (const char* line : {"A.JPG", "C.JPG"})
        w.FCheckList.Entry(w.FCheckList.Find(line)).Size += 1;
    Search();
    // The warning only needs to be visible to the window here; the window itself is shown below.
    QVERIFY(w.LbListSuspect->isVisibleTo(&w));
    QVERIFY(w.LbListSuspect->text().contains(QStringLiteral("3")));
    // Showing the window gives the label real geometry, so the text width can be checked against
    // it; a failure prints the width it had.
    w.show();
    QTRY_VERIFY(w.LbListSuspect->isVisible());
    const QFontMetrics metrics(w.LbListSuspect->font());
    QVERIFY2(metrics.horizontalAdvance(w.LbListSuspect->text()) <= w.LbListSuspect->contentsRect().width(),
             qPrintable(QStringLiteral("%1 pixels").arg(w.LbListSuspect->contentsRect().width())));

    w.MiDeleteBadFiles->trigger();
    QStringList asked;
    // The answer hook records each question's text; the count decides the reply.
    w.Dialogs.Answer = [&](TMessageDialogs::TKind, const QString& text) {
        asked << text;
        return asked.size() < 2;  // yes to the first question, no to the second
    };
    w.MiExecuteMarkingOption->trigger();
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].contains(QStringLiteral("3 files: a.jpg, b.jpg, c.jpg")));
    // The second question names how many examined files differ.
    QVERIFY(asked[1].contains(QStringLiteral("All 3 examined files with a line differ from it")));
    QVERIFY(w.AtRest());
    QCOMPARE(NamesOnDisk(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));

    // With yes to both, a, b and c are deleted; d has no line, so it stays, and the warning goes
    // with them.
    w.Dialogs.Answer = [](TMessageDialogs::TKind, const QString&) { return true; };
    w.MiExecuteMarkingOption->trigger();
    m_photos.WaitIdle();
    QCOMPARE(NamesOnDisk(), (QStringList{"d.jpg"}));
    QVERIFY(!w.LbListSuspect->isVisibleTo(&w));
}

// Bad files that cannot go (one removed behind the tool's back, one
// write-protected) keep their entries; the pipeline still comes back to idle.
void TstMarking::vanishedAndProtectedFilesAreSkipped()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    // c's line is changed after the search, so only the new pass below finds c bad.
    w.FCheckList.Entry(w.FCheckList.Find("C.JPG")).Size += 1;
    w.MiMarkBadFiles->trigger();
    m_photos.WaitIdle();
    // b is removed and c made owner-read-only only after the pass that marked both bad.
    QVERIFY(QFile::remove(m_photos.Dir->filePath("b.jpg")));
    QVERIFY(QFile::setPermissions(m_photos.Dir->filePath("c.jpg"), QFile::ReadOwner));
    w.MiDeleteBadFiles->trigger();
    w.MiExecuteMarkingOption->trigger();
    m_photos.WaitIdle();
    QCOMPARE(NamesOnDisk(), (QStringList{"a.jpg", "c.jpg", "d.jpg"}));
    // Both skipped files keep their entries.
    QCOMPARE(w.FFileList.size(), size_t(4));
    QVERIFY(w.MiExecuteMarkingOption->isEnabled());
    QTRY_COMPARE(m_photos.Asked.size(), 2);
    // The second message reports the skips with their reasons.
    QCOMPARE(m_photos.Asked[1].Text, QStringLiteral("2 skipped (1 changed since examined, 1 renamed away or removed)"));
}

void TstMarking::markBadFilesVerifiesAgain()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    // Marking bad files verifies again on its own; seven bytes off makes c differ without any
    // question.
    w.FCheckList.Entry(w.FCheckList.Find("C.JPG")).Size += 7;
    w.MiMarkBadFiles->trigger();
    m_photos.WaitIdle();
    QCOMPARE(w.FFileList[size_t(m_photos.IndexOf("c.jpg"))]->Status, uint8_t(fsSizeDiffers));
    QVERIFY(m_photos.Asked.isEmpty());
}

void TstMarking::markingAnEmptyListComesBackToIdle()
{
    TFrmRecurDir& w = *m_photos.Window;
    // No list and no search: the command still asks once, and has 20 seconds to come back to idle
    // with nothing touched on disk.
    w.MiExecuteMarkingOption->trigger();
    QCOMPARE(m_photos.Asked.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(w.AtRest() && w.MiExecuteMarkingOption->isEnabled(), 20000);
    QCOMPARE(NamesOnDisk().size(), 4);
}

void TstMarking::addToListTakesTheTypedDescription()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    const int d = m_photos.IndexOf("d.jpg");
    const TFileEntry& entry = *w.FFileList[size_t(d)];
    QCOMPARE(entry.Status, uint8_t(fsUnlisted));
    // Grid rows are one more than model rows, hence Row - 1 below; column 5 takes the typed
    // description.
    QVERIFY(entry.Row > 0);
    QVERIFY(w.SgFilesModel->setData(w.SgFilesModel->index(entry.Row - 1, 5), QStringLiteral("sunset")));

    // Passing over a row sets PmGridTag to the index of the file shown there, which decides what
    // the context commands act on.
    w.SgFilesMouseMove(0, entry.Row);  // as the mouse passing over its row
    QCOMPARE(w.PmGridTag, d);
    QVERIFY(w.MiAddToList->isEnabled());
    w.MiAddToList->trigger();
    QCOMPARE(m_photos.Asked.size(), 1);
    QCOMPARE(m_photos.Asked[0].Text, QStringLiteral("Add verification entry for d.jpg?"));
    m_photos.WaitIdle();

    // The new line is found by upper-case key but keeps the file's own spelling.
    const int line = w.FCheckList.Find("D.JPG");
    QVERIFY(line >= 0);
    QCOMPARE(w.FCheckList.Name(line), std::string("d.jpg"));
    QCOMPARE(w.FCheckList.Entry(line).Description, std::string("sunset"));
    QCOMPARE(w.FCheckList.Entry(line).Size, entry.Size);
    // The line is verified and linked both ways at once, with d's size and decoded CRC32.
    QCOMPARE(w.FCheckList.Entry(line).CheckFigure, entry.Header->FCRC32);
    QCOMPARE(entry.Status, uint8_t(fsVerified));
    QCOMPARE(entry.ListIndex, line);
    QCOMPARE(w.FCheckList.Entry(line).FileIndex, d);
}

void TstMarking::addToListOfAListedFileAsksNothing()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    // a already has a line: adding asks nothing and adds nothing.
    w.PmGridTag = m_photos.IndexOf("a.jpg");
    w.MiAddToListClick();
    // A tag beyond the file list is ignored the same way.
    w.PmGridTag = 99;  // stale: beyond the list
    w.MiAddToListClick();
    m_photos.WaitIdle();
    QVERIFY(m_photos.Asked.isEmpty());
    QCOMPARE(w.FCheckList.Count(), 3);
}

void TstMarking::forceToListKeepsNameAndDescription()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    const int b = m_photos.IndexOf("b.jpg");
    // Forcing keeps the line's name and description and replaces its size, dimensions and check
    // figure with the file's.
    w.SgFilesMouseMove(0, w.FFileList[size_t(b)]->Row);
    QCOMPARE(w.PmGridTag, b);
    QVERIFY(w.MiForceToList->isEnabled());
    w.MiForceToList->trigger();
    QCOMPARE(m_photos.Asked.size(), 1);
    QCOMPARE(m_photos.Asked[0].Kind, TMessageDialogs::mdConfirmation);
    QCOMPARE(m_photos.Asked[0].Text, QStringLiteral("Update verification entry for b.jpg?"));
    // Verified at once, without waiting for a pass.
    const TFileEntry& entry = *w.FFileList[size_t(b)];
    QCOMPARE(entry.Status, uint8_t(fsVerified));
    const TCheckEntry& line = w.FCheckList.Entry(entry.ListIndex);
    QCOMPARE(w.FCheckList.Name(entry.ListIndex), std::string("B.JPG"));
    QCOMPARE(line.Description, std::string("line b.jpg"));
    QCOMPARE(line.Size, entry.Size);
    QCOMPARE(line.Width, entry.Header->FWidth);
    QCOMPARE(line.Height, entry.Header->FHeight);
    QCOMPARE(line.CheckFigure, entry.Header->FCRC32);
}

void TstMarking::forceToListReportsABrokenLink()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    const int b = m_photos.IndexOf("b.jpg");
    // b's line is made to point at a, so the two-way link no longer holds.
    w.FCheckList.Entry(w.FFileList[size_t(b)]->ListIndex).FileIndex = m_photos.IndexOf("a.jpg");
    w.PmGridTag = b;
    w.MiForceToListClick();
    QCOMPARE(m_photos.Asked.size(), 1);
    QCOMPARE(m_photos.Asked[0].Kind, TMessageDialogs::mdInformation);
    QCOMPARE(m_photos.Asked[0].Text, QStringLiteral("error: encountered broken link"));
    // The refusal leaves b's status as it was.
    QCOMPARE(w.FFileList[size_t(b)]->Status, uint8_t(fsSizeDiffers));
}

void TstMarking::clearWhileAPassRunsIsRefused()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    // No WaitIdle here, so the pass is still running when Clear is triggered.
    w.MiPerformFileSearch->trigger();
    w.MiClearVerificationList->trigger();
    QCOMPARE(m_photos.Asked.size(), 1);
    QCOMPARE(m_photos.Asked[0].Kind, TMessageDialogs::mdWarning);
    QCOMPARE(m_photos.Asked[0].Text, QStringLiteral("Please wait: verification list currently in use"));
    m_photos.WaitIdle();
    // Once the pass ends the list is still whole and its command still enabled.
    QCOMPARE(w.FCheckList.Count(), 3);
    QVERIFY(w.MiMarkBadFiles->isEnabled());
}

void TstMarking::clearDropsTheList()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    // A different title is set here, so the check at the end shows that clearing puts back the
    // window's default title.
    w.setWindowTitle(QStringLiteral("list loaded"));
    w.MiClearVerificationList->trigger();
    QVERIFY(m_photos.Asked.isEmpty());
    // Clearing unlinks every file and disables the commands that need a list.
    QVERIFY(w.FCheckList.Empty());
    for (const auto& entry : w.FFileList) {
        QCOMPARE(entry->Status, uint8_t(fsUnchecked));
        QCOMPARE(entry->ListIndex, -1);
    }
    QVERIFY(!w.Busy());
    QVERIFY(!w.FCheckListBusy);
    QVERIFY(!w.MiMarkBadFiles->isEnabled());
    QVERIFY(!w.MiRenameToList->isEnabled());
    QCOMPARE(w.windowTitle(), QStringLiteral("The JPEG Quillon (beta release 24 September 1997 19:29)"));
}

void TstMarking::renameToListFollowsTheListsCase()
{
    TFrmRecurDir& w = *m_photos.Window;
    LoadList();
    Search();
    // Files whose names differ from their lines only in case take the case of the line; d has no
    // line and keeps its name. The file list follows the new names, and the cursor is back to the
    // arrow when it is done.
    w.MiRenameToList->trigger();
    QCOMPARE(m_photos.Asked.size(), 1);
    QCOMPARE(m_photos.Asked[0].Text, QStringLiteral(" Rename files defiating in case from verification list name?"));
    QCOMPARE(NamesOnDisk(), (QStringList{"A.jpg", "B.jpg", "C.jpg", "d.jpg"}));
    QVERIFY(m_photos.IndexOf("A.jpg") >= 0);
    QVERIFY(m_photos.IndexOf("d.jpg") >= 0);
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
}

void TstMarking::renameToListCancelled()
{
    LoadList();
    Search();
    // Answered no, the rename leaves every name as it was.
    m_photos.Answer = false;
    m_photos.Window->MiRenameToList->trigger();
    QCOMPARE(m_photos.Asked.size(), 1);
    QCOMPARE(NamesOnDisk(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

QTEST_MAIN(TstMarking)
#include "tst_marking.moc"
