// Moving bad files to the Trash: the file lands in files/ and its .trashinfo
// in info/ under one name no other trashed file has, the info names where it
// came from so that it can be put back exactly there, and a move that fails
// leaves the file where it was with no info behind. The trash at the top of
// a file system is chosen by the rules that keep one user from planting a
// link or a folder in another's way.
#include "lists/markfiles.h"
#include "platform/trash.h"

#include "core/examinedidentity.h"
#include "core/scratchdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Files = std::map<std::string, std::string>;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The regular files below folder (none when it is missing), by path relative
// to it, with their contents.
Files FilesBelow(const std::string& folder)
{
    Files files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = ReadText(entry.path());
    return files;
}

// The path a .trashinfo names, percent-decoded.
std::string RestorePath(const std::string& info)
{
    std::smatch match;
    const std::regex pathLine("\nPath=([^\n]*)\n");
    if (!std::regex_search(info, match, pathLine))
        return {};
    const std::string encoded = match[1];
    std::string path;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            path += char(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += encoded[i];
        }
    }
    return path;
}

// XDG_DATA_HOME pointed at a scratch folder for the test's life, so that the
// home trash is one of its own on the same file system as the photos.
class HomeTrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        m_old = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_DATA_HOME", m_data.Full("share").c_str(), 1);
    }
    void TearDown() override
    {
        if (m_old)
            setenv("XDG_DATA_HOME", m_old->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    std::string TrashDir(const std::string& sub) const { return m_data.Full("share/Trash/" + sub); }

    // The bad entry of a file written into dir, examined as it is now.
    static std::unique_ptr<TFileEntry> BadFile(const ScratchDir& dir, const std::string& name, const std::string& bytes)
    {
        dir.Write(name, bytes);
        auto entry = std::make_unique<TFileEntry>();
        entry->Path = dir.Path();
        entry->Name = name;
        entry->Status = fsCheckDiffers;
        RecordIdentity(*entry);
        return entry;
    }

    ScratchDir m_data;

private:
    std::optional<std::string> m_old;
};

TEST_F(HomeTrash, EachFileGoesToFilesWithItsInfoAndComesBackFromThere)
{
    ScratchDir photos;
    photos.MakeDirectory("other");
    TFileList files;
    files.push_back(BadFile(photos, "a photo 100%.jpg", "first"));
    files.push_back(BadFile(photos, "kept.jpg", "kept"));
    files[1]->Status = fsVerified;
    files.push_back(BadFile(photos, "other/a photo 100%.jpg", "second"));
    files[2]->Path = photos.Full("other");
    files[2]->Name = "a photo 100%.jpg";
    RecordIdentity(*files[2]);
    TCheckList checks;

    const std::vector<TMarkOutcome> outcomes = MarkFiles(files, checks, maTrash, lkCRC32, [] { return false; });

    ASSERT_EQ(outcomes.size(), 2u);
    for (const TMarkOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.Result, mrChanged) << outcome.ReasonText();
        EXPECT_EQ(outcome.NewName, "");
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->Name, "kept.jpg");
    EXPECT_EQ(FilesBelow(photos.Path()), (Files{{"kept.jpg", "kept"}}));

    // The second file of the same name gets a number before its extension.
    EXPECT_EQ(ReadText(TrashDir("files/a photo 100%.jpg")), "first");
    EXPECT_EQ(ReadText(TrashDir("files/a photo 100%.2.jpg")), "second");
    const std::string first = ReadText(TrashDir("info/a photo 100%.jpg.trashinfo"));
    const std::string second = ReadText(TrashDir("info/a photo 100%.2.jpg.trashinfo"));
    const std::regex layout("\\[Trash Info\\]\nPath=/[^\n ]*\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    EXPECT_TRUE(std::regex_match(first, layout)) << first;
    EXPECT_TRUE(std::regex_match(second, layout)) << second;
    EXPECT_NE(first.find("a%20photo%20100%25.jpg"), std::string::npos) << first;
    char* real = realpath(photos.Path().c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string folder = real;
    std::free(real);
    EXPECT_EQ(RestorePath(first), folder + "/a photo 100%.jpg");
    EXPECT_EQ(RestorePath(second), folder + "/other/a photo 100%.jpg");

    // Restored as a file manager restores: the file back to Path, the info gone.
    for (const auto& [trashed, info] : {std::pair{"a photo 100%.jpg", first}, std::pair{"a photo 100%.2.jpg", second}}) {
        ASSERT_EQ(rename(TrashDir(std::string("files/") + trashed).c_str(), RestorePath(info).c_str()), 0);
        ASSERT_EQ(unlink(TrashDir(std::string("info/") + trashed + ".trashinfo").c_str()), 0);
    }
    EXPECT_EQ(FilesBelow(photos.Path()),
              (Files{{"a photo 100%.jpg", "first"}, {"kept.jpg", "kept"}, {"other/a photo 100%.jpg", "second"}}));
    EXPECT_EQ(FilesBelow(TrashDir("")), Files{});
}

// A name taken in the trash, by an info file or by a file left without its
// info, is passed over; nothing in the trash is replaced.
TEST_F(HomeTrash, NamesTakenInTheTrashArePassedOver)
{
    ScratchDir photos;
    TFileList files;
    files.push_back(BadFile(photos, "photo.jpg", "bad"));
    TCheckList checks;
    m_data.MakeDirectory("share");
    m_data.MakeDirectory("share/Trash");
    m_data.MakeDirectory("share/Trash/files");
    m_data.MakeDirectory("share/Trash/info");
    m_data.Write("share/Trash/info/photo.jpg.trashinfo", "someone else's");
    m_data.Write("share/Trash/files/photo.2.jpg", "left without its info");

    const std::vector<TMarkOutcome> outcomes = MarkFiles(files, checks, maTrash, lkCRC32, [] { return false; });

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].Result, mrChanged) << outcomes[0].ReasonText();
    const Files trash = FilesBelow(TrashDir(""));
    EXPECT_EQ(trash.at("info/photo.jpg.trashinfo"), "someone else's");
    EXPECT_EQ(trash.at("files/photo.2.jpg"), "left without its info");
    EXPECT_EQ(trash.count("info/photo.2.jpg.trashinfo"), 0u);
    EXPECT_EQ(trash.at("files/photo.3.jpg"), "bad");
    EXPECT_EQ(trash.count("info/photo.3.jpg.trashinfo"), 1u);
}

// A move that fails leaves the file where it was and no info behind; a
// write-protected file is kept as a delete keeps it; a dry run moves nothing.
TEST_F(HomeTrash, AFileThatCannotGoStaysWithNoInfoLeft)
{
    ScratchDir photos;
    TFileList files;
    files.push_back(BadFile(photos, "locked.jpg", "locked"));
    files.push_back(BadFile(photos, "protected.jpg", "protected"));
    ASSERT_EQ(chmod(photos.Full("protected.jpg").c_str(), 0444), 0);
    RecordIdentity(*files[1]);  // as examined after the change of mode, which moves the status-change time
    TCheckList checks;
    std::vector<TMarkOutcome> outcomes = MarkFiles(files, checks, maTrash, lkCRC32, [] { return false; }, mmDryRun);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].Result, mrWouldChange);
    EXPECT_EQ(outcomes[1].Reason, mkWriteProtected);
    EXPECT_EQ(FilesBelow(TrashDir("")), Files{});

    m_data.MakeDirectory("share");
    m_data.MakeDirectory("share/Trash");
    m_data.MakeDirectory("share/Trash/files");
    m_data.MakeDirectory("share/Trash/info");
    if (!m_data.MakeUnwritable(TrashDir("files")))
        GTEST_SKIP() << "cannot make a directory unwritable here (no immutable flag, running as root)";
    outcomes = MarkFiles(files, checks, maTrash, lkCRC32, [] { return false; });

    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].Result, mrSkipped);
    EXPECT_EQ(outcomes[0].Reason, mkSystemError);
    EXPECT_EQ(outcomes[1].Reason, mkWriteProtected);
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(photos.Snapshot(), (Files{{"locked.jpg", "locked"}, {"protected.jpg", "protected"}}));
    EXPECT_EQ(FilesBelow(TrashDir("")), Files{});
}

// Which trash a top-dir user gets, by what the top holds.
struct TopCase {
    const char* label;
    void (*prepare)(const ScratchDir& top);
    const char* root;  // below top, with UID for the user's number; null: refused
};

const TopCase TopCases[] = {
    {"nothing_there_makes_trash_uid", [](const ScratchDir&) {}, ".Trash-UID"},
    {"shared_trash_with_sticky_bit",
     [](const ScratchDir& top) {
         top.MakeDirectory(".Trash");
         chmod(top.Full(".Trash").c_str(), 01777);
     },
     ".Trash/UID"},
    {"shared_trash_without_sticky_bit_is_passed_over",
     [](const ScratchDir& top) {
         top.MakeDirectory(".Trash");
         chmod(top.Full(".Trash").c_str(), 0777);
     },
     ".Trash-UID"},
    {"shared_trash_that_is_a_link_is_passed_over",
     [](const ScratchDir& top) {
         top.MakeDirectory("planted");
         chmod(top.Full("planted").c_str(), 01777);
         symlink("planted", top.Full(".Trash").c_str());
     },
     ".Trash-UID"},
    {"own_trash_that_is_a_link_is_refused",
     [](const ScratchDir& top) {
         top.MakeDirectory("planted");
         symlink("planted", top.Full(".Trash-" + std::to_string(getuid())).c_str());
     },
     nullptr},
};

class TopDirTrash : public ::testing::TestWithParam<TopCase> {};

TEST_P(TopDirTrash, ChoosesByTheDesktopsRules)
{
    const TopCase& c = GetParam();
    ScratchDir top;
    c.prepare(top);
    std::string root;
    const int error = Trash::TopDirTrash(top.Path(), unsigned(getuid()), root);
    if (!c.root) {
        EXPECT_NE(error, 0);
        return;
    }
    ASSERT_EQ(error, 0);
    const std::string expected = std::regex_replace(std::string(c.root), std::regex("UID"), std::to_string(getuid()));
    EXPECT_EQ(root, top.Full(expected));
    struct stat status {};
    ASSERT_EQ(lstat(root.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(Trash, TopDirTrash, ::testing::ValuesIn(TopCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
