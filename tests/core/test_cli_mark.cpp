// quillon-cli mark, run as a process over real files in real directories: a
// dry run changes nothing and says what it would do, --yes changes exactly
// the bad files, a file that must stay (write-protected, a rename target in
// the way) is reported as skipped with its reason, and the exit code tells
// whether anything still needs attention or the command could not work.
#include "clirun.h"
#include "trashrestore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

class CliMark : public CliTest {
protected:
    // tree/a.jpg and tree/sub/keep.jpg stay intact; tree/sub/b.jpg gets one
    // byte changed (same size), tree/c.jpg grows. The list knows all four.
    void MakeFiles() override
    {
        CopyImage("testorig.jpg", "tree/a.jpg");
        CopyImage("testimgint.jpg", "tree/sub/b.jpg");
        CopyImage("testimgint.jpg", "tree/c.jpg");
        CopyImage("testorig.jpg", "tree/sub/keep.jpg");
        for (const auto& entry : fs::recursive_directory_iterator(root / "tree"))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(root / "list.crc") + " " + Quoted(root / "tree")).ExitCode,
                  0);
        std::fstream b(root / "tree/sub/b.jpg", std::ios::in | std::ios::out | std::ios::binary);
        b.seekp(1000);
        b.put('\x5A');
        b.close();
        std::ofstream(root / "tree/c.jpg", std::ios::app | std::ios::binary) << "damage";
    }

    TCliRun Mark(const std::string& options) const
    {
        return RunQuillonCli("mark " + options + " --list " + Quoted(root / "list.crc") + " " + Quoted(root / "tree"));
    }

    // Every file below tree, by path relative to it, with its size.
    Files Tree() const
    {
        Files files;
        for (const auto& entry : fs::recursive_directory_iterator(root / "tree"))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), root / "tree").string()] = std::to_string(entry.file_size());
        return files;
    }

    std::string Line(const std::string& relative, const char* action, const char* result, const char* newName,
                     const char* reason) const
    {
        const fs::path path = root / "tree" / relative;
        const auto quotedOrNull = [](const char* text) {
            return text ? std::string("\"") + text + "\"" : std::string("null");
        };
        return "{\"path\": \"" + path.string() + "\", \"name\": \"" + path.filename().string() +
               "\", \"action\": \"" + action + "\", \"result\": \"" + result + "\", \"new_name\": " +
               quotedOrNull(newName) + ", \"reason\": " + quotedOrNull(reason) + "}";
    }

    static std::vector<std::string> Lines(const std::string& out)
    {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    static std::string Summary(int bad, int changed, int wouldChange, int skipped, int unlisted = 0,
                               int missing = 0)
    {
        std::ostringstream text;
        text << "{\"bad\": " << bad << ", \"changed\": " << changed << ", \"would_change\": " << wouldChange
             << ", \"unchanged\": 0, \"skipped\": " << skipped << ", \"unreadable\": 0, \"unlisted\": " << unlisted
             << ", \"ambiguous\": 0, \"missing\": " << missing << "}";
        return text.str();
    }
};

struct ActionCase {
    const char* action;
    const char* newB;  // the new names of sub/b.jpg and c.jpg; null when deleted
    const char* newC;
};

const ActionCase ActionCases[] = {
    {"rename", "b.BAD", "c.BAD"},
    {"add-bad", "b.jpg.BAD", "c.jpg.BAD"},
    {"delete", nullptr, nullptr},
};

TEST_F(CliMark, DryRunChangesNothingAndTellsWhatItWould)
{
    for (const ActionCase& c : ActionCases) {
        SCOPED_TRACE(c.action);
        const Files before = Tree();
        const TCliRun run = Mark(std::string("--action ") + c.action);
        EXPECT_EQ(run.ExitCode, 1);  // the bad files are still there
        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{
                                      Line("c.jpg", c.action, "would change", c.newC, nullptr),
                                      Line("sub/b.jpg", c.action, "would change", c.newB, nullptr),
                                      Summary(2, 0, 2, 0),
                                  }));
    }
}

TEST_F(CliMark, YesChangesExactlyTheBadFiles)
{
    const Files before = Tree();
    for (const ActionCase& c : ActionCases) {
        SCOPED_TRACE(c.action);
        RenewRoot();
        const TCliRun run = Mark(std::string("--yes --action ") + c.action);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{
                                      Line("c.jpg", c.action, "changed", c.newC, nullptr),
                                      Line("sub/b.jpg", c.action, "changed", c.newB, nullptr),
                                      Summary(2, 2, 0, 0),
                                  }));
        Files expected = before;
        expected.erase("sub/b.jpg");
        expected.erase("c.jpg");
        if (c.newB) {
            expected["sub/" + std::string(c.newB)] = before.at("sub/b.jpg");
            expected[c.newC] = before.at("c.jpg");
        }
        EXPECT_EQ(Tree(), expected);
    }
}

// A file that must stay is skipped and said so, and leaves exit code 1; the
// other bad file is still dealt with.
TEST_F(CliMark, SkippedFilesAreReportedWithTheirReason)
{
    ASSERT_EQ(chmod((root / "tree/c.jpg").c_str(), 0444), 0);
    std::ofstream(root / "tree/sub/b.BAD") << "notes";
    const TCliRun deleting = Mark("--yes --action delete");
    EXPECT_EQ(deleting.ExitCode, 1);
    EXPECT_EQ(Lines(deleting.Out), (std::vector<std::string>{
                                       Line("c.jpg", "delete", "skipped", nullptr, "write-protected"),
                                       Line("sub/b.jpg", "delete", "changed", nullptr, nullptr),
                                       Summary(2, 1, 0, 1),
                                   }));
    EXPECT_TRUE(fs::exists(root / "tree/c.jpg"));

    RenewRoot();
    std::ofstream(root / "tree/sub/b.BAD") << "notes";
    const TCliRun renaming = Mark("--yes --action rename");
    EXPECT_EQ(renaming.ExitCode, 1);
    EXPECT_EQ(Lines(renaming.Out), (std::vector<std::string>{
                                       Line("c.jpg", "rename", "changed", "c.BAD", nullptr),
                                       Line("sub/b.jpg", "rename", "skipped", "b.BAD", "target name exists"),
                                       Summary(2, 1, 0, 1),
                                   }));
    EXPECT_TRUE(fs::exists(root / "tree/sub/b.jpg"));
}

// Nothing bad, yet a file the list does not know or a line without its file
// still needs attention.
TEST_F(CliMark, UnlistedFilesAndMissingLinesNeedAttention)
{
    fs::remove(root / "tree/sub/b.jpg");
    fs::remove(root / "tree/c.jpg");
    TCliRun run = Mark("--yes --action delete");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{Summary(0, 0, 0, 0, 0, 2)}));

    RenewRoot();
    ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(root / "list.crc") + " " + Quoted(root / "tree")).ExitCode,
              0);
    EXPECT_EQ(Mark("--yes --action delete").ExitCode, 0);
    fs::copy_file(root / "tree/a.jpg", root / "tree/new.jpg");
    run = Mark("--yes --action delete");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{Summary(0, 0, 0, 0, 1, 0)}));
}

// The Trash of a user whose data folder is root/share: each bad file goes to
// its files/ with an info naming where it was, so it can be put back.
TEST_F(CliMark, TrashMovesTheBadFilesWhereTheyCanBeRestored)
{
    const Files before = Tree();
    const TCliRun run = RunShellCommand("XDG_DATA_HOME=" + Quoted(root / "share") + " " + Quoted(QUILLON_CLI_PATH) +
                                        " mark --yes --action trash --list " + Quoted(root / "list.crc") + " " +
                                        Quoted(root / "tree") + " 2>/dev/null");
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{
                                  Line("c.jpg", "trash", "changed", nullptr, nullptr),
                                  Line("sub/b.jpg", "trash", "changed", nullptr, nullptr),
                                  Summary(2, 2, 0, 0),
                              }));
    const fs::path trash = root / "share/Trash";
    const fs::path tree = fs::canonical(root / "tree");
    for (const char* relative : {"c.jpg", "sub/b.jpg"}) {
        SCOPED_TRACE(relative);
        const std::string name = fs::path(relative).filename().string();
        ASSERT_TRUE(fs::exists(trash / "files" / name));
        EXPECT_EQ(std::to_string(fs::file_size(trash / "files" / name)), before.at(relative));
        ExpectTrashInfoAndRestore(trash, tree, relative);
    }
    EXPECT_EQ(Tree(), before);
}

// Every examined file differs from its line: likelier a list read the wrong
// way than a tree of damaged photos. --yes refuses (exit 2, nothing changed)
// until --force says the files are bad all the same; a dry run still tells.
TEST_F(CliMark, EveryFileDifferingFromItsLineNeedsForce)
{
    for (const char* intact : {"tree/a.jpg", "tree/sub/keep.jpg"})
        std::ofstream(root / intact, std::ios::app | std::ios::binary) << "x";
    const Files before = Tree();

    const TCliRun refused = Mark("--yes --action delete");
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_EQ(refused.Out, "");
    EXPECT_EQ(Tree(), before);
    const TCliRun told = RunShellCommand(Quoted(QUILLON_CLI_PATH) + " mark --yes --action delete --list " +
                                         Quoted(root / "list.crc") + " " + Quoted(root / "tree") + " 2>&1 >/dev/null");
    EXPECT_NE(told.Out.find("all 4 examined files with a line differ from it"), std::string::npos) << told.Out;
    EXPECT_NE(told.Out.find("--force"), std::string::npos) << told.Out;

    const TCliRun dryRun = Mark("--action delete");
    EXPECT_EQ(dryRun.ExitCode, 1);
    EXPECT_EQ(Lines(dryRun.Out).back(), Summary(4, 0, 4, 0));
    EXPECT_EQ(Tree(), before);

    const TCliRun forced = Mark("--yes --force --action delete");
    EXPECT_EQ(forced.ExitCode, 0);
    EXPECT_EQ(Lines(forced.Out).back(), Summary(4, 4, 0, 0));
    EXPECT_EQ(Tree(), Files{});
}

TEST_F(CliMark, CommandsThatCannotDoTheirJobExitTwoAndChangeNothing)
{
    const Files before = Tree();
    const std::string tree = Quoted(root / "tree");
    const std::string list = Quoted(root / "list.crc");
    std::ofstream(root / "empty.crc").close();
    const std::string commands[] = {
        "mark --yes --list " + list + " " + tree,                                        // no action
        "mark --yes --action shred --list " + list + " " + tree,                         // unknown action
        "mark --yes --action delete " + tree,                                            // no list
        "mark --yes --action delete --list " + list,                                     // no directory
        "mark --yes --action delete --list " + Quoted(root / "none.crc") + " " + tree,   // list missing
        "mark --yes --action delete --list " + Quoted(root) + " " + tree,                // list a directory
        "mark --yes --action delete --list " + Quoted(root / "empty.crc") + " " + tree,  // no lines
        "mark --yes --action delete --list " + list + " " + tree + " " + Quoted(root / "gone"),
        "mark --yes --action delete --list " + list + " " + Quoted(root / "list.crc"),   // not a directory
        "verify --list " + Quoted(root / "empty.crc") + " " + tree,
        "verify --list " + list + " " + Quoted(root / "gone"),
        "report bad --list " + Quoted(root / "empty.crc") + " " + tree,
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const TCliRun run = RunQuillonCli(command);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Out, "");
    }
    EXPECT_EQ(Tree(), before);
}

TEST_F(CliMark, AnswersHelpAndVersion)
{
    const TCliRun help = RunQuillonCli("mark --help");
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_EQ(help.Out.rfind("usage: quillon-cli mark --action rename|add-bad|delete|trash|rename-to-list --list FILE",
                             0),
              0u);
    for (const char* mention : {"--yes", "--force", "--action trash", "for good", "Exit codes:", "\n  0  ", "\n  1  ",
                                "\n  2  "})
        EXPECT_NE(help.Out.find(mention), std::string::npos) << mention;
    const TCliRun version = RunQuillonCli("mark --version");
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out.rfind("quillon-cli ", 0), 0u);
}

} // namespace
