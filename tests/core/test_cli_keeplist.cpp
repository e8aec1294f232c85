// generate keeps the list a user already has unless the new one is complete.
// A run that leaves out a file it found, cannot search a folder whole or finds
// no file at all (an unmounted share is an empty folder) must not replace a
// good list: it keeps it byte for byte, says so and exits 1, or 2 when no
// named folder could be searched. --allow-partial writes such a list anyway,
// and a new target always gets it, with what was left out counted. The
// results export is no list, but its exit code follows the same table.
//
// Files and folders that cannot be read need a user other than root, so the
// commands run as nobody when the tests run as root.
#include "clirun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const OldList = "the list the user keeps\r\n";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class CliKeepList : public CliTest {
protected:
    void MakeFiles() override
    {
        if (::geteuid() == 0)
            m_asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        ::chmod(root.c_str(), 0777);
        tree = root / "tree";
        fs::create_directories(tree);
        ::chmod(tree.c_str(), 0777);
    }

public:
    // A copy of a test photo at relative below the tree; cut keeps only its
    // first two thirds, which decode as damaged.
    void Photo(const std::string& relative, bool cut = false) const
    {
        const fs::path path = tree / relative;
        fs::create_directories(path.parent_path());
        std::string bytes = ReadFile(QUILLON_TESTDATA_DIR "/Pillow/Tests/images/hopper.jpg");
        if (cut)
            bytes.resize(bytes.size() * 2 / 3);
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path tree;  // the folder searched

protected:
    TCliRun Cli(const std::string& arguments) const
    {
        return RunShellCommand(m_asUser + Quoted(QUILLON_CLI_PATH) + " " + arguments + " 2>/dev/null");
    }

    // A list file the user already has, writable by the user the commands run as.
    std::string ExistingList(const std::string& name) const
    {
        const fs::path list = root / name;
        std::ofstream(list, std::ios::binary) << OldList;
        ::chmod(list.c_str(), 0666);
        return list.string();
    }

private:
    std::string m_asUser;
};

// Trees with a whole photo beside one fault, for more than one table.
void UnreadableFile(CliKeepList& t)
{
    t.Photo("good.jpg");
    t.Photo("locked.jpg");
    ::chmod((t.tree / "locked.jpg").c_str(), 0);
}

void DamagedFile(CliKeepList& t)
{
    t.Photo("good.jpg");
    t.Photo("cut.jpg", true);
}

// One way a run falls short of a complete list.
struct TShortfall {
    const char* Name;
    std::function<void(CliKeepList&)> Make;  // puts the tree in place
    const char* Options;                     // added to generate
    const char* Counted;                     // the summary member that counts it, or ""
    int Exit;                                // with an existing list kept
};

class CliKeepListShortfalls : public CliKeepList {
protected:
    static std::vector<TShortfall> Shortfalls()
    {
        return {
            {"no file found", [](CliKeepList&) {}, "", "", 1},
            {"an unreadable file", UnreadableFile, "", "\"left_out_unreadable\": 1", 1},
            {"a damaged file, decoded", DamagedFile, "--decode ", "\"left_out_damaged\": 1", 1},
            {"a name no line can hold",
             [](CliKeepList& t) {
                 t.Photo("good.jpg");
                 t.Photo("a\nbreak.jpg");
             },
             "", "\"left_out_unnameable\": 1", 1},
            {"a folder that cannot be read",
             [](CliKeepList& t) {
                 t.Photo("good.jpg");
                 t.Photo("locked/inside.jpg");
                 ::chmod((t.tree / "locked").c_str(), 0);
             },
             "", "\"unreadable_directory\"", 1},
            {"no named folder can be read",
             [](CliKeepList& t) {
                 t.Photo("inside.jpg");
                 ::chmod(t.tree.c_str(), 0);
             },
             "", "\"unreadable_directory\"", 2},
        };
    }
};

TEST_F(CliKeepList, ACompleteListReplacesTheOldOne)
{
    Photo("a.jpg");
    Photo("2019/b.jpg");
    const std::string list = ExistingList("photos.crc");
    const TCliRun run = Cli("generate --out " + Quoted(list) + " " + Quoted(tree));
    EXPECT_EQ(run.ExitCode, 0) << run.Out;
    EXPECT_NE(run.Out.find("\"written\": 2"), std::string::npos) << run.Out;
    EXPECT_NE(ReadFile(list).find("b.jpg"), std::string::npos);
}

TEST_F(CliKeepListShortfalls, KeepTheOldListUnlessAllowedAndStillWriteANewOne)
{
    for (const TShortfall& shortfall : Shortfalls()) {
        SCOPED_TRACE(shortfall.Name);
        RenewRoot();
        shortfall.Make(*this);
        const std::string dir = " " + Quoted(tree);
        const std::string options = std::string("generate ") + shortfall.Options;
        const bool searched = shortfall.Exit != 2;

        const std::string kept = ExistingList("kept.crc");
        const TCliRun refused = Cli(options + "--out " + Quoted(kept) + dir);
        EXPECT_EQ(refused.ExitCode, shortfall.Exit) << refused.Out;
        EXPECT_EQ(ReadFile(kept), OldList);
        EXPECT_NE(refused.Out.find(shortfall.Counted), std::string::npos) << refused.Out;
        EXPECT_NE(refused.Out.find("\"written\": 0"), std::string::npos) << refused.Out;

        const std::string allowed = ExistingList("allowed.crc");
        const TCliRun forced = Cli(options + "--allow-partial --out " + Quoted(allowed) + dir);
        EXPECT_EQ(forced.ExitCode, shortfall.Exit) << forced.Out;
        EXPECT_EQ(ReadFile(allowed) == OldList, !searched);

        const fs::path fresh = root / "new.crc";
        const TCliRun created = Cli(options + "--out " + Quoted(fresh) + dir);
        EXPECT_EQ(created.ExitCode, shortfall.Exit) << created.Out;
        EXPECT_EQ(fs::exists(fresh), searched);
        EXPECT_NE(created.Out.find(shortfall.Counted), std::string::npos) << created.Out;
        // Only the whole, readable photo is vouched for.
        const std::string written = ReadFile(fresh);
        for (const char* name : {"locked", "cut", "break", "inside"})
            EXPECT_EQ(written.find(name), std::string::npos) << name;
        if (fs::exists(tree / "good.jpg")) {
            EXPECT_NE(written.find("good.jpg"), std::string::npos);
        }

        // Every file was listed: nothing is left of the temporary files.
        for (const auto& item : fs::directory_iterator(root))
            EXPECT_NE(item.path().filename().string().rfind(".quillon-", 0), 0u) << item.path();
        ::chmod(tree.c_str(), 0777);
        if (fs::exists(tree / "locked"))
            ::chmod((tree / "locked").c_str(), 0777);
    }
}

// The results export lists every file, unreadable and damaged ones included,
// and its exit code says whether any needs attention, as scan's does.
TEST_F(CliKeepList, ResultsExportsExitAsTheTableSays)
{
    struct TCase {
        const char* Name;
        const char* Options;
        std::function<void(CliKeepList&)> Make;
        int Exit;
    };
    const TCase cases[] = {
        {"intact", "", [](CliKeepList& t) { t.Photo("good.jpg"); }, 0},
        {"an unreadable file", "", UnreadableFile, 1},
        {"a damaged file, decoded", "--decode ", DamagedFile, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RenewRoot();
        c.Make(*this);
        const fs::path csv = root / "results.csv";
        const TCliRun run =
            Cli(std::string("generate --layout csv-results ") + c.Options + "--out " + Quoted(csv) + " " + Quoted(tree));
        EXPECT_EQ(run.ExitCode, c.Exit) << run.Out;
        EXPECT_TRUE(fs::exists(csv));
    }
}

} // namespace
