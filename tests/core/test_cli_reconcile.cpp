// quillon-cli over a tree whose photos were renamed and moved after their list
// was made: verify calls them "renamed" with the name they are listed as and
// does not fail for them, and mark --action rename-to-list gives them their
// list names back, each in the folder where it now is, and nothing else.
#include "clirun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CliReconcile : public CliTest {
protected:
    // The list knows tree/a.jpg, tree/sub/b.jpg and tree/c.jpg; then a.jpg is
    // renamed and sub/b.jpg moved to another folder under another name.
    void MakeFiles() override
    {
        CopyImage("testorig.jpg", "tree/a.jpg");
        CopyImage("testimgint.jpg", "tree/sub/b.jpg");
        CopyImage("testimgari.jpg", "tree/c.jpg");
        ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(root / "list.crc") + " " + Quoted(root / "tree")).ExitCode,
                  0);
        fs::rename(root / "tree/a.jpg", root / "tree/holiday.jpg");
        fs::create_directories(root / "tree/moved");
        fs::rename(root / "tree/sub/b.jpg", root / "tree/moved/beach.jpg");
    }

    TCliRun Run(const std::string& command) const
    {
        return RunQuillonCli(command + " --list " + Quoted(root / "list.crc") + " " + Quoted(root / "tree"));
    }

    std::vector<std::string> Tree() const { return FilesBelow("tree"); }
    std::string LineOf(const std::string& out, const std::string& relative) const
    {
        return LineNaming(out, "tree", relative);
    }
};

TEST_F(CliReconcile, VerifyCallsThemRenamedAndDoesNotFail)
{
    const TCliRun verify = Run("verify");
    EXPECT_EQ(verify.ExitCode, 0) << verify.Out;
    const std::string holiday = LineOf(verify.Out, "holiday.jpg");
    EXPECT_NE(holiday.find("\"status\": 8, \"status_text\": \"renamed\""), std::string::npos) << holiday;
    EXPECT_NE(holiday.find("\"listed_as\": \"a.jpg\""), std::string::npos) << holiday;
    EXPECT_NE(LineOf(verify.Out, "moved/beach.jpg").find("\"listed_as\": \"b.jpg\""), std::string::npos);
    EXPECT_NE(LineOf(verify.Out, "c.jpg").find("\"status_text\": \"\", "), std::string::npos);
    EXPECT_NE(LineOf(verify.Out, "c.jpg").find("\"listed_as\": null"), std::string::npos);
    EXPECT_EQ(OutputLines(verify.Out).back(),
              "{\"list\": 3, \"verified\": 1, \"bad\": 0, \"unreadable\": 0, \"unlisted\": 0, \"renamed\": 2, "
              "\"metadata_changed\": 0, \"ambiguous\": 0, \"missing\": 0, \"unreadable_directories\": 0}");
}

TEST_F(CliReconcile, MarkRenameToListGivesTheListNamesInPlace)
{
    const std::vector<std::string> before = Tree();
    const TCliRun dry = Run("mark --action rename-to-list");
    EXPECT_EQ(dry.ExitCode, 1) << dry.Out;  // left as they are: still to be done
    EXPECT_EQ(Tree(), before);
    const std::string holiday = LineOf(dry.Out, "holiday.jpg");
    EXPECT_NE(holiday.find("\"action\": \"rename-to-list\", \"result\": \"would change\", \"new_name\": \"a.jpg\""),
              std::string::npos)
        << holiday;

    const TCliRun act = Run("mark --action rename-to-list --yes");
    EXPECT_EQ(act.ExitCode, 0) << act.Out;
    const std::vector<std::string> lines = OutputLines(act.Out);
    ASSERT_EQ(lines.size(), 3u) << act.Out;  // one per rename, then the counts
    EXPECT_EQ(lines.back(), "{\"pairs\": 2, \"changed\": 2, \"would_change\": 0, \"unchanged\": 0, \"skipped\": 0, "
                            "\"unreadable\": 0, \"unlisted\": 0, \"ambiguous\": 0, \"missing\": 0}");
    EXPECT_EQ(Tree(), (std::vector<std::string>{"a.jpg", "c.jpg", "moved/b.jpg"}));

    const TCliRun verify = Run("verify");
    EXPECT_EQ(verify.ExitCode, 0);
    EXPECT_NE(OutputLines(verify.Out).back().find("\"verified\": 3"), std::string::npos) << verify.Out;
}

// Two photos of one name in two folders are listed by path; one of them moves
// into the other's folder under a new name. Its list name is taken there.
TEST_F(CliReconcile, RenameNeverReplacesAFile)
{
    fs::remove_all(root / "tree");
    CopyImage("testorig.jpg", "tree/x/p.jpg");
    CopyImage("testimgint.jpg", "tree/y/p.jpg");
    ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(root / "list.crc") + " " + Quoted(root / "tree")).ExitCode, 0);
    fs::rename(root / "tree/x/p.jpg", root / "tree/y/moved.jpg");

    const TCliRun verify = Run("verify");
    EXPECT_NE(LineOf(verify.Out, "y/moved.jpg").find("\"listed_as\": \"x/p.jpg\""), std::string::npos) << verify.Out;
    const TCliRun act = Run("mark --action rename-to-list --yes");
    EXPECT_EQ(act.ExitCode, 1) << act.Out;
    const std::string moved = LineOf(act.Out, "y/moved.jpg");
    EXPECT_NE(moved.find("\"result\": \"skipped\", \"new_name\": \"p.jpg\", \"reason\": \"target name exists\""),
              std::string::npos)
        << act.Out;
    EXPECT_EQ(Tree(), (std::vector<std::string>{"y/moved.jpg", "y/p.jpg"}));
}

} // namespace
