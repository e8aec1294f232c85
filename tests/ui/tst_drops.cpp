// The directory list and the drop target: the common leading path as a table
// of folds, and drops delivered as real QDropEvents carrying a text/uri-list,
// over a small tree of real files (a drop only counts names that exist). The
// other two ways in take the same path: directories named on the command
// line, and "Add &directory..." answered through the file dialog seam.
#include "model/commonpath.h"
#include "ui/models/dropnames.h"
#include "ui/models/filegridmodel.h"
#include "ui/frmrecurdir.h"
#include "ui/startuparguments.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

// Splits at every '|', so an empty string yields one empty name rather than none; callers that
// mean "no names" test for emptiness first.
std::vector<std::string> Split(const QString& lines)
{
    std::vector<std::string> out;
    for (const QString& line : lines.split('|'))
        out.push_back(line.toStdString());
    return out;
}

// A uri-list of the given file system names, percent-encoded byte for byte.
QByteArray UriList(const std::vector<std::string>& names)
{
    QByteArray list;
    for (const std::string& name : names)
        list += "file://" + QByteArray::fromStdString(name).toPercentEncoding("/") + "\r\n";
    return list;
}

// Delivers a drag-enter and, when accepted, a drop; returns whether the window
// accepted the drag.
bool Drop(TFrmRecurDir& window, QMimeData* mime)
{
    // Both events target the window's centre, so the drop lands on the window itself rather than
    // on a particular child.
    const QPoint where = window.rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(where), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    // The result reflects only the drag-enter's acceptance; whether the drop event was accepted is
    // not examined.
    return enter.isAccepted();
}

bool DropNamesOn(TFrmRecurDir& window, const std::vector<std::string>& names)
{
    QMimeData mime;
    // The payload is set as raw bytes so the test controls the encoding exactly, down to names
    // that are not UTF-8.
    mime.setData(QStringLiteral("text/uri-list"), UriList(names));
    return Drop(window, &mime);
}

} // namespace

class TstDrops : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // The temporary root's path in the file system's byte encoding; every directory and file name
    // in the tests is built from it.
    std::string m_base;

    // The result of mkdir is ignored, and parents must already exist, which is why initTestCase
    // creates folders before their subfolders and files.
    std::string MakeDir(const std::string& relative)
    {
        const std::string path = m_base + "/" + relative;
        ::mkdir(path.c_str(), 0755);
        return path;
    }
    std::string MakeFile(const std::string& relative)
    {
        const std::string path = m_base + "/" + relative;
        // The temporary stream writes one byte and is closed at the end of the statement, so the
        // file exists when the path is returned.
        std::ofstream(path) << "x";
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // encodeName gives the path as the file system spells it, so m_base concatenates correctly
        // with raw byte names such as the one below.
        m_base = QFile::encodeName(m_root.path()).toStdString();
        MakeDir("PHOTOS");
        MakeDir("photos2");
        MakeDir("PHOTOS/SUB");
        MakeFile("PHOTOS/a.jpg");
        MakeFile("PHOTOS/b.jpg");
        MakeFile("PHOTOS/SUB/c.jpg");
        MakeFile("photos2/d.jpg");
        // A directory whose two-byte name is not valid UTF-8; it checks that such names pass
        // through drops and the command line without being decoded.
        MakeDir("\xff\xfe");
        MakeFile("\xff\xfe/e.jpg");
    }

    void commonPath_data()
    {
        QTest::addColumn<QString>("directories");
        QTest::addColumn<QString>("common");
        QTest::addRow("siblings") << R"(C:\PHOTOS\A|C:\PHOTOS\B)" << R"(C:\PHOTOS)";
        QTest::addRow("parent first") << R"(C:\PHOTOS|C:\PHOTOS\SUB)" << R"(C:\PHOTOS)";
        QTest::addRow("parent last") << R"(C:\PHOTOS\SUB|C:\PHOTOS)" << R"(C:\PHOTOS)";
        // Paths fold only at separators: PIC and PICS share three letters, but the only whole
        // component they share is C:.
        QTest::addRow("cut inside a name") << R"(C:\PIC|C:\PICS)" << "C:";
        QTest::addRow("other drive") << R"(C:\X|D:\X)" << "";
        QTest::addRow("lone drive") << "C:" << "C:";
        QTest::addRow("drive and folder") << R"(C:|C:\X)" << "C:";
        QTest::addRow("numbered folders") << R"(D:\PICS\1|D:\PICS\2)" << R"(D:\PICS)";
        // Comparison ignores letter case, but the result keeps the spelling of the first line.
        QTest::addRow("case ignored, first spelling kept") << R"(C:\Photos\A|C:\PHOTOS\B)" << R"(C:\Photos)";
        // Lines fold in turn: the first two give /a/b, and folding that with /a/x leaves /a.
        QTest::addRow("three lines fold in order") << "/a/b/c|/a/b/d|/a/x" << "/a";
        QTest::addRow("slashes") << "/home/u/pics/2023|/home/u/pics/2024" << "/home/u/pics";
        // A shared root alone does not count, so / and /home have no common path.
        QTest::addRow("root and below") << "/|/home" << "";
        QTest::addRow("nothing shared") << "/a|b" << "";
        QTest::addRow("one directory") << "/home/u/pics" << "/home/u/pics";
    }

    void commonPath()
    {
        QFETCH(QString, directories);
        QFETCH(QString, common);
        QCOMPARE(QString::fromStdString(CommonPath::Of(Split(directories))), common);
    }

    void directoryOfDroppedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("directory");
        // A file and a folder alike yield their parent; a trailing slash is dropped before the
        // parent is taken, and a file at the root yields "/".
        QTest::addRow("file") << "/home/u/a.jpg" << "/home/u";
        QTest::addRow("folder") << "/home/u/pics" << "/home/u";
        QTest::addRow("folder with slash") << "/home/u/pics/" << "/home/u";
        QTest::addRow("file in root") << "/a.jpg" << "/";
    }

    void directoryOfDroppedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, directory);
        QCOMPARE(QString::fromStdString(DropNames::DirectoryOf(name.toStdString())), directory);
    }

    void uriListParsing()
    {
        // Comment lines, non-file schemes, hosts other than localhost and names containing %00 are
        // dropped; %20 decodes to a space and %FF to the raw byte.
        const QByteArray list = "# a comment\r\n"
                                "file:///tmp/a%20b.jpg\r\n"
                                "http://example.org/c.jpg\r\n"
                                "file://localhost/tmp/%FF.jpg\r\n"
                                "file://elsewhere.example.org/tmp/d.jpg\r\n"
                                "file:///tmp/nul%00.jpg\r\n";
        const std::vector<std::string> expected{"/tmp/a b.jpg", "/tmp/\xff.jpg"};
        QCOMPARE(DropNames::FromUriList(list), expected);
    }

    void dropsAddDirectories()
    {
        TFrmRecurDir window;
        // The first drop must be accepted at drag-enter; the later drops only need their effect on
        // the list checked.
        QVERIFY(DropNamesOn(window, {m_base + "/PHOTOS/a.jpg"}));
        // The same directory again, and spelled in another letter case.
        DropNamesOn(window, {m_base + "/PHOTOS/b.jpg"});
        // Neither this drop nor the one before adds a line; the expected list below holds PHOTOS
        // only once.
        DropNamesOn(window, {m_base + "/photos/a.jpg"});
        // A folder adds its parent; several names add theirs in drop order.
        DropNamesOn(window, {m_base + "/PHOTOS/SUB/c.jpg", m_base + "/photos2/d.jpg", m_base + "/PHOTOS/SUB"});

        // The order follows first appearance: PHOTOS from a.jpg, SUB from c.jpg, photos2 from
        // d.jpg; the folder SUB yields PHOTOS again and adds nothing.
        const std::vector<std::string> expected{m_base + "/PHOTOS", m_base + "/PHOTOS/SUB", m_base + "/photos2"};
        QCOMPARE(window.DirectoryLines(), expected);
        QCOMPARE(window.LbPaths->count(), 3);
        // The three directories share only the temporary root.
        QCOMPARE(window.FCommonPath, m_base);
    }

    void dropOfUndecodableName()
    {
        TFrmRecurDir window;
        DropNamesOn(window, {m_base + "/\xff\xfe/e.jpg"});
        const std::vector<std::string> expected{m_base + "/\xff\xfe"};
        QCOMPARE(window.DirectoryLines(), expected);
        // With a single directory the common path is that directory, byte for byte.
        QCOMPARE(window.FCommonPath, m_base + "/\xff\xfe");
    }

    void dropsThatAddNothing_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("payload");
        // Every row must be refused at drag-enter: a web address, a name that does not exist, an
        // empty list and a format other than a uri-list.
        QTest::addRow("web address") << "text/uri-list" << QByteArray("http://example.org/a.jpg\r\n");
        QTest::addRow("name gone") << "text/uri-list" << QByteArray("file:///no/such/dir/a.jpg\r\n");
        QTest::addRow("empty list") << "text/uri-list" << QByteArray();
        QTest::addRow("plain text") << "text/plain" << QByteArray("/tmp/a.jpg");
    }

    void dropsThatAddNothing()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, payload);
        TFrmRecurDir window;
        // A first accepted drop gives the window state that the refused drop must leave untouched.
        DropNamesOn(window, {m_base + "/PHOTOS/a.jpg"});
        const std::string common = window.FCommonPath;

        QMimeData mime;
        mime.setData(format, payload);
        QVERIFY(!Drop(window, &mime));
        QCOMPARE(window.LbPaths->count(), 1);
        QCOMPARE(window.FCommonPath, common);
    }

    void commandLineParsing_data()
    {
        QTest::addColumn<QString>("arguments");  // separated by "|"
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("search");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("badOption");
        QTest::addRow("nothing") << "" << int(TStartupArguments::srOpenWindow) << false << "" << "";
        QTest::addRow("names") << "/a|b.jpg" << int(TStartupArguments::srOpenWindow) << false << "/a|b.jpg" << "";
        QTest::addRow("search") << "/a|--search" << int(TStartupArguments::srOpenWindow) << true << "/a" << "";
        QTest::addRow("reset") << "--reset|/a" << int(TStartupArguments::srOpenWindow) << false << "/a" << "";
        // Help wins over an unknown option earlier in the list, and any names are then discarded.
        QTest::addRow("help wins") << "--bogus|/a|--help" << int(TStartupArguments::srHelp) << false << "" << "";
        QTest::addRow("short help") << "-h" << int(TStartupArguments::srHelp) << false << "" << "";
        QTest::addRow("version") << "/a|--version" << int(TStartupArguments::srVersion) << false << "" << "";
        // Only the first unknown option is reported; names given before it are still kept.
        QTest::addRow("unknown option") << "/a|--bogus|-x" << int(TStartupArguments::srBadUsage) << false << "/a"
                                        << "--bogus";
        // After "--" every argument is a name, even "--help" and "-".
        QTest::addRow("names after --") << "--|--help|-" << int(TStartupArguments::srOpenWindow) << false
                                        << "--help|-" << "";
        QTest::addRow("lone dash is a name") << "-" << int(TStartupArguments::srOpenWindow) << false << "-" << "";
    }
    void commandLineParsing()
    {
        QFETCH(QString, arguments);
        std::vector<std::string> given;
        // Guards the empty row, since Split would turn "" into one empty name.
        if (!arguments.isEmpty())
            given = Split(arguments);
        const TStartupArguments parsed = StartupArguments::Parse(given);
        QTEST(int(parsed.Request), "request");
        QTEST(parsed.Search, "search");
        QFETCH(QString, names);
        QCOMPARE(parsed.Names, names.isEmpty() ? std::vector<std::string>{} : Split(names));
        QTEST(QString::fromStdString(parsed.BadOption), "badOption");
        // Reset is expected exactly when "--reset" is among the arguments, so it needs no column
        // of its own.
        QCOMPARE(parsed.Reset, arguments.split('|').contains(QStringLiteral("--reset")));
    }

    // A directory adds itself, a file its folder, relative names from the
    // current directory; listed directories are skipped as in a drop, and
    // names of nothing are reported.
    void commandLineAddsDirectories()
    {
        const QString before = QDir::currentPath();
        // Relative names resolve against the temporary root; the previous directory is restored
        // before any comparison, so a failing check cannot leave it changed.
        QVERIFY(QDir::setCurrent(m_root.path()));
        TFrmRecurDir window;
        TStartupArguments arguments;
        // In order: an absolute folder, a relative file (adds photos2), a relative folder with a
        // slash (adds SUB), a dotted path to photos2 (already listed), a missing name, and the raw
        // byte folder.
        arguments.Names = {m_base + "/PHOTOS", "photos2/d.jpg", "PHOTOS/SUB/", "./PHOTOS/../photos2", "nosuch",
                           m_base + "/\xff\xfe"};
        // Apply returns the names that name nothing, spelled as given.
        const std::vector<std::string> missing = StartupArguments::Apply(window, arguments);
        QDir::setCurrent(before);

        const std::vector<std::string> expected{m_base + "/PHOTOS", m_base + "/photos2", m_base + "/PHOTOS/SUB",
                                                m_base + "/\xff\xfe"};
        QCOMPARE(window.DirectoryLines(), expected);
        QCOMPARE(missing, std::vector<std::string>{"nosuch"});
        QCOMPARE(window.FCommonPath, m_base);
        // Without --search, applying the arguments leaves no pass running.
        QVERIFY(window.AtRest());
    }

    // --search starts the search over the directories at once.
    void commandLineSearch()
    {
        TFrmRecurDir window;
        TStartupArguments arguments;
        arguments.Names = {m_base + "/PHOTOS"};
        arguments.Search = true;
        QVERIFY(StartupArguments::Apply(window, arguments).empty());
        // The search command is disabled right after Apply returns, so the search is already under
        // way.
        QVERIFY(!window.MiPerformFileSearch->isEnabled());
        // Waits up to 20 seconds for the command to come back and the window to settle.
        QTRY_VERIFY_WITH_TIMEOUT(window.MiPerformFileSearch->isEnabled() && window.AtRest(), 20000);
        // a.jpg, b.jpg and, one folder down, c.jpg.
        QCOMPARE(window.FFileList.size(), size_t(3));
    }

    // A folder listed with its subfolder, a second time, or through a link
    // is searched once: each file gives one row.
    void folderListedTwiceIsSearchedOnce()
    {
        const std::string link = m_base + "/sublink";
        ::symlink((m_base + "/PHOTOS/SUB").c_str(), link.c_str());
        TFrmRecurDir window;
        window.AddDirectories({m_base + "/PHOTOS/SUB", m_base + "/PHOTOS", m_base + "/PHOTOS/", link});
        // The list keeps all four spellings as separate lines; only the search collapses them to
        // real folders.
        QCOMPARE(window.LbPaths->count(), 4);
        window.MiPerformFileSearch->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(window.MiPerformFileSearch->isEnabled() && window.AtRest(), 20000);
        QCOMPARE(window.FFileList.size(), size_t(3));
        // The grid shows exactly one row per file found.
        QCOMPARE(window.SgFilesModel->rowCount(), 3);
        ::unlink(link.c_str());
    }

    // "Remove directory" removes the current line, from the list's popup or
    // with the Delete key; the files found go with it, as after clearing.
    void removeDirectory()
    {
        TFrmRecurDir window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // A shown, active window is needed for the popup to appear and for key clicks to reach the
        // focused widget.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.AddDirectories({m_base + "/PHOTOS", m_base + "/photos2", m_base + "/PHOTOS/SUB"});
        // A placeholder entry, so the test can see the found files being dropped when a line is
        // removed.
        window.FFileList.push_back(std::make_unique<TFileEntry>());
        window.RefreshGrid();

        // The popup opens for the line under the mouse and acts on it.
        const QRect second = window.LbPaths->visualItemRect(window.LbPaths->item(1));
        // The signal is emitted directly with the centre of row 1, so the popup opens without a
        // real mouse click.
        emit window.LbPaths->customContextMenuRequested(second.center());
        QTRY_VERIFY(window.PmPaths->isVisible());
        // The popup offers only the remove action, and opening it made row 1 current.
        QCOMPARE(window.PmPaths->actions(), QList<QAction*>{window.MiRemoveDirectory});
        QCOMPARE(window.LbPaths->currentRow(), 1);
        window.PmPaths->close();
        window.MiRemoveDirectory->trigger();
        QCOMPARE(window.DirectoryLines(),
                 (std::vector<std::string>{m_base + "/PHOTOS", m_base + "/PHOTOS/SUB"}));
        // With photos2 gone, PHOTOS and PHOTOS/SUB share PHOTOS.
        QCOMPARE(window.FCommonPath, m_base + "/PHOTOS");
        QVERIFY(window.FFileList.empty());

        // Delete in the list removes its current line, and nothing elsewhere.
        window.LbPaths->setCurrentRow(0);
        window.EdName->setFocus();
        // Delete while the name field has focus must not remove a line.
        QTest::keyClick(window.EdName, Qt::Key_Delete);
        QCOMPARE(window.LbPaths->count(), 2);
        window.LbPaths->setFocus();
        QTest::keyClick(window.LbPaths, Qt::Key_Delete);
        QCOMPARE(window.DirectoryLines(), std::vector<std::string>{m_base + "/PHOTOS/SUB"});
        QCOMPARE(window.FCommonPath, m_base + "/PHOTOS/SUB");
        // Like the other directory commands it waits while a pass works.
        window.EnableCommands(false);
        QVERIFY(!window.MiRemoveDirectory->isEnabled());
        window.EnableCommands(true);
        QVERIFY(window.MiRemoveDirectory->isEnabled());
    }

    // "Add &directory..." asks for a folder and adds that folder itself;
    // cancelling adds nothing.
    void addDirectoryCommand()
    {
        TFrmRecurDir window;
        TFileDialogRequest asked;
        QString answer = QFile::decodeName(QByteArray::fromStdString(m_base + "/PHOTOS/SUB"));
        // The seam stands in for the dialog: it records the request and returns answer by
        // reference, so clearing answer below changes the reply.
        window.FileDialogs.Answer = [&](const TFileDialogRequest& request) {
            asked = request;
            return answer;
        };
        window.MiAddDirectory->trigger();
        // The request is for choosing a directory, not a save dialog.
        QVERIFY(asked.Directory);
        QVERIFY(!asked.Save);
        const std::vector<std::string> expected{m_base + "/PHOTOS/SUB"};
        QCOMPARE(window.DirectoryLines(), expected);
        QCOMPARE(window.FCommonPath, m_base + "/PHOTOS/SUB");
        // An empty answer stands for cancel, and the list stays as it was.
        answer.clear();
        window.MiAddDirectory->trigger();
        QCOMPARE(window.DirectoryLines(), expected);
    }

    void clearDirectoryList()
    {
        TFrmRecurDir window;
        DropNamesOn(window, {m_base + "/PHOTOS/a.jpg", m_base + "/photos2/d.jpg"});
        auto entry = std::make_unique<TFileEntry>();
        entry->Path = m_base + "/PHOTOS";
        entry->Name = "a.jpg";
        window.FFileList.push_back(std::move(entry));
        window.RefreshGrid();
        // The one entry appears in the first grid row with row reference 1.
        QCOMPARE(window.SgFilesModel->index(0, 0).data(TFileGridModel::RowReferenceRole).toInt(), 1);

        window.MiClearDirectories->trigger();
        QCOMPARE(window.LbPaths->count(), 0);
        QVERIFY(window.FFileList.empty());
        // After clearing, the grid keeps one blank row whose reference is 0 and whose text is
        // empty.
        QCOMPARE(window.SgFilesModel->rowCount(), 1);
        QCOMPARE(window.SgFilesModel->index(0, 0).data(TFileGridModel::RowReferenceRole).toInt(), 0);
        QCOMPARE(window.SgFilesModel->index(0, 0).data().toString(), QString());

        DropNamesOn(window, {m_base + "/photos2/d.jpg"});
        // After clearing, a new drop computes the common path from the new directory alone.
        QCOMPARE(window.FCommonPath, m_base + "/photos2");
    }

    // With no directory listed the empty grid says how to fill it, drawn
    // over the grid; a listed directory takes the text away, and it comes
    // back when the list is empty again, however it was emptied.
    void emptyGridSaysHowToFillIt()
    {
        TFrmRecurDir window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* grid = window.SgFiles->viewport();
        // With nothing listed, the grid carries the hint text; the grab records what it looks
        // like.
        QCOMPARE(window.SgFiles->EmptyHint(), QStringLiteral("Drop folders here, or Open > Add directory"));
        const QImage hinted = grid->grab().toImage();

        DropNamesOn(window, {m_base + "/PHOTOS/a.jpg"});
        QCOMPARE(window.SgFiles->EmptyHint(), QString());
        const QImage plain = grid->grab().toImage();
        // Once a directory is listed the hint goes, and the grid looks different.
        QVERIFY(plain != hinted);

        window.LbPaths->setCurrentRow(0);
        window.MiRemoveDirectory->trigger();
        // The grid may repaint later, so the test waits for rest before comparing it pixel for
        // pixel with the hinted picture.
        QTRY_VERIFY(window.AtRest());
        QCOMPARE(grid->grab().toImage(), hinted);
        DropNamesOn(window, {m_base + "/PHOTOS/a.jpg", m_base + "/photos2/d.jpg"});
        // Clearing the whole list must bring the same hint back as removing the last line did.
        window.MiClearDirectories->trigger();
        QTRY_VERIFY(window.AtRest());
        QCOMPARE(grid->grab().toImage(), hinted);
    }
};

QTEST_MAIN(TstDrops)
#include "tst_drops.moc"
