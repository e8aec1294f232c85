// Renames and deletes on real files. The faults these catch lose user data: a
// rename that replaces the file already under the new name, a case-only rename
// that fails or leaves a temporary name behind, a delete of a write-protected
// file, and an action through a held directory that leaves it (a name with a
// separator) or enters a folder that was swapped for a link.
#include "platform/safefileops.h"

#include "core/scratchdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Files = std::map<std::string, std::string>;
using SafeFileOps::DeleteFile;
using SafeFileOps::RenameNoReplace;
using SafeFileOps::TDirectory;
using SafeFileOps::TNameStat;

// One rename of photo.jpg in a folder that holds what Prepare puts beside it.
struct TRenameCase {
    const char* Label;
    // Runs after photo.jpg is written and before the first snapshot, so whatever it creates counts
    // as the folder's state before the rename.
    void (*Prepare)(const ScratchDir& Dir);
    const char* To;
    int Error;    // what RenameNoReplace returns
    // Snapshot maps each relative path to its content, and Write without content stores the file's
    // own name, so {"photo.BAD", "photo.jpg"} means the file first written as photo.jpg now sits
    // under photo.BAD. An empty map stands for "unchanged", which is why no case can expect an
    // empty folder.
    Files After;  // the folder afterwards; none: as it was before
};

class SafeRenameCase : public ::testing::TestWithParam<TRenameCase> {};

TEST_P(SafeRenameCase, RenamesOnlyToAFreeName)
{
    const TRenameCase& c = GetParam();
    ScratchDir dir;
    dir.Write("photo.jpg");
    c.Prepare(dir);
    const Files before = dir.Snapshot();
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), dir.Full(c.To)), c.Error);
    // For a case with an empty After, such as NeverReplacesAnExistingFile, both photo.jpg and
    // photo.BAD must still hold their own contents.
    EXPECT_EQ(dir.Snapshot(), c.After.empty() ? before : c.After);
}

const TRenameCase RenameCases[] = {
    {"MovesTheFileToAFreeName", [](const ScratchDir&) {}, "photo.BAD", 0, {{"photo.BAD", "photo.jpg"}}},
    {"NeverReplacesAnExistingFile", [](const ScratchDir& d) { d.Write("photo.BAD"); }, "photo.BAD", EEXIST, {}},
    {"NeverReplacesADirectory", [](const ScratchDir& d) { d.MakeDirectory("photo.BAD"); }, "photo.BAD", EEXIST, {}},
    {"NeverReplacesALink",
     [](const ScratchDir& d) { ASSERT_EQ(symlink("elsewhere", d.Full("link.BAD").c_str()), 0); }, "link.BAD",
     EEXIST, {}},
    {"ChangesLetterCaseOnly", [](const ScratchDir&) {}, "PHOTO.jpg", 0, {{"PHOTO.jpg", "photo.jpg"}}},
    // Two names of one file: the same-file test that lets a case-only rename
    // through on a case-folding file system must not let one name swallow the
    // other here, and the temporary name must be gone afterwards.
    {"KeepsBothNamesOfAHardLinkedFile",
     [](const ScratchDir& d) { ASSERT_EQ(link(d.Full("photo.jpg").c_str(), d.Full("PHOTO.jpg").c_str()), 0); },
     "PHOTO.jpg", EEXIST, {}},
};
// Each instance is named by its Label, so labels must stay letters and digits only.
INSTANTIATE_TEST_SUITE_P(Renames, SafeRenameCase, ::testing::ValuesIn(RenameCases),
                         [](const auto& info) { return std::string(info.param.Label); });

TEST(SafeRename, ReportsEveryOtherFailureAndChangesNothing)
{
    ScratchDir dir;
    dir.Write("photo.jpg");
    dir.MakeDirectory("locked");
    dir.Write("locked/inner.jpg");
    // MakeUnwritable returns false where a folder cannot be locked. The unlocked checks still run,
    // and the skip comes only at the end so their results are not lost.
    const bool locked = dir.MakeUnwritable(dir.Full("locked"));
    const Files before = dir.Snapshot();

    EXPECT_EQ(RenameNoReplace(dir.Full("gone.jpg"), dir.Full("gone.BAD")), ENOENT);
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), dir.Full("missing/photo.jpg")), ENOENT);
    // The length-3 constructor keeps the embedded NUL, so this name cannot be handed to the system
    // as a C string unchanged.
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), std::string("x\0y", 3)), EINVAL);
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), ""), EINVAL);
    if (locked) {
        // Only a failure is required here, not a particular error code.
        EXPECT_NE(RenameNoReplace(dir.Full("locked/inner.jpg"), dir.Full("locked/inner.BAD")), 0);
        EXPECT_NE(RenameNoReplace(dir.Full("locked/inner.jpg"), dir.Full("locked/INNER.jpg")), 0);
    }
    // None of the failed calls above may have left a partial change, such as a temporary name.
    EXPECT_EQ(dir.Snapshot(), before);
    if (!locked)
        GTEST_SKIP() << "cannot make a directory unwritable here (no immutable flag, running as root)";
}

TEST(SafeDelete, RemovesOneFile)
{
    ScratchDir dir;
    dir.Write("a.jpg");
    dir.Write("b.jpg");
    EXPECT_EQ(DeleteFile(dir.Full("a.jpg")), 0);
    EXPECT_EQ(dir.Snapshot(), (Files{{"b.jpg", "b.jpg"}}));
}

TEST(SafeDelete, RemovesALinkButNotItsTarget)
{
    ScratchDir dir;
    dir.Write("target.jpg");
    ASSERT_EQ(symlink(dir.Full("target.jpg").c_str(), dir.Full("link.jpg").c_str()), 0);
    EXPECT_EQ(DeleteFile(dir.Full("link.jpg")), 0);
    EXPECT_EQ(dir.Snapshot(), (Files{{"target.jpg", "target.jpg"}}));
}

TEST(SafeDelete, RefusesWriteProtectedMissingAndDirectories)
{
    ScratchDir dir;
    dir.Write("readonly.jpg");
    // The folder itself stays writable, so the refusal with EACCES comes from the file's own mode
    // alone.
    ASSERT_EQ(chmod(dir.Full("readonly.jpg").c_str(), 0444), 0);
    dir.MakeDirectory("folder.jpg");
    const Files before = dir.Snapshot();

    EXPECT_EQ(DeleteFile(dir.Full("readonly.jpg")), EACCES);
    EXPECT_EQ(DeleteFile(dir.Full("gone.jpg")), ENOENT);
    // Any nonzero error is accepted for a directory.
    EXPECT_NE(DeleteFile(dir.Full("folder.jpg")), 0);
    EXPECT_EQ(DeleteFile(std::string("a\0b", 3)), EINVAL);
    EXPECT_EQ(dir.Snapshot(), before);
}

TEST(SafeDelete, RefusesInAnUnwritableDirectory)
{
    ScratchDir dir;
    dir.MakeDirectory("locked");
    dir.Write("locked/inner.jpg");
    // The skip comes before any action, because every check here depends on the lock.
    if (!dir.MakeUnwritable(dir.Full("locked")))
        GTEST_SKIP() << "cannot make a directory unwritable here (no immutable flag, running as root)";
    const Files before = dir.Snapshot();
    EXPECT_NE(DeleteFile(dir.Full("locked/inner.jpg")), 0);
    EXPECT_EQ(dir.Snapshot(), before);
}

TEST(HeldDirectory, RefusesALinkInItsPlaceButFollowsLinksAbove)
{
    ScratchDir dir;
    dir.MakeDirectory("real");
    dir.Write("real/photo.jpg");
    ASSERT_EQ(symlink("real", dir.Full("link").c_str()), 0);
    ASSERT_EQ(symlink(".", dir.Full("here").c_str()), 0);
    TDirectory directory;
    EXPECT_EQ(directory.Open(dir.Full("link")), ENOTDIR);
    EXPECT_EQ(directory.Open(dir.Full("real/photo.jpg")), ENOTDIR);
    EXPECT_EQ(directory.Open(dir.Full("gone")), ENOENT);
    ASSERT_EQ(directory.Open(dir.Full("here/real")), 0);
    TNameStat stat;
    EXPECT_EQ(directory.Stat("photo.jpg", stat), 0);
}

TEST(HeldDirectory, TakesBareNamesOnly)
{
    ScratchDir dir;
    dir.MakeDirectory("album");
    dir.Write("album/photo.jpg");
    dir.Write("outside.jpg");
    const Files before = dir.Snapshot();
    TDirectory directory;
    ASSERT_EQ(directory.Open(dir.Full("album")), 0);
    TNameStat stat;
    // Covers a parent escape, a separator, the two dot names, the empty name and an embedded NUL.
    // Each must be refused with EINVAL by all four calls, whether it appears as a source or as a
    // destination.
    const std::vector<std::string> refused = {"../outside.jpg", "sub/x.jpg", "..", ".", "", std::string("a\0b", 3)};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(directory.Stat(name, stat), EINVAL);
        EXPECT_EQ(directory.DeleteFile(name), EINVAL);
        EXPECT_EQ(directory.RenameNoReplace(name, "moved.jpg"), EINVAL);
        EXPECT_EQ(directory.RenameNoReplace("photo.jpg", name), EINVAL);
    }
    EXPECT_EQ(dir.Snapshot(), before);
}

// The held directory keeps the rules of the path forms: no rename replaces a
// file, a case-only rename works, a write-protected file stays.
TEST(HeldDirectory, RenamesAndDeletesByTheSameRules)
{
    ScratchDir dir;
    for (const char* name : {"photo.jpg", "photo.BAD", "readonly.jpg", "b.jpg"})
        dir.Write(name);
    ASSERT_EQ(chmod(dir.Full("readonly.jpg").c_str(), 0444), 0);
    TDirectory directory;
    ASSERT_EQ(directory.Open(dir.Path()), 0);

    EXPECT_EQ(directory.RenameNoReplace("photo.jpg", "photo.BAD"), EEXIST);
    EXPECT_EQ(directory.RenameNoReplace("photo.jpg", "PHOTO.jpg"), 0);
    EXPECT_EQ(directory.DeleteFile("readonly.jpg"), EACCES);
    EXPECT_EQ(directory.DeleteFile("b.jpg"), 0);
    // Deleting the same name twice shows that a missing name reports ENOENT.
    EXPECT_EQ(directory.DeleteFile("b.jpg"), ENOENT);
    EXPECT_EQ(dir.Snapshot(),
              (Files{{"PHOTO.jpg", "photo.jpg"}, {"photo.BAD", "photo.BAD"}, {"readonly.jpg", "readonly.jpg"}}));
}

// The directory is held, not its path: a rename of the folder after opening
// leaves every action in the folder that was opened.
TEST(HeldDirectory, ActsInTheFolderItOpenedWhateverThePathNamesLater)
{
    ScratchDir dir;
    dir.MakeDirectory("album");
    dir.Write("album/photo.jpg");
    TDirectory directory;
    ASSERT_EQ(directory.Open(dir.Full("album")), 0);
    // After this, the path album names a different folder than the one held open.
    ASSERT_EQ(rename(dir.Full("album").c_str(), dir.Full("moved").c_str()), 0);
    dir.MakeDirectory("album");
    dir.Write("album/photo.jpg", "another file");

    EXPECT_EQ(directory.RenameNoReplace("photo.jpg", "photo.BAD"), 0);
    // Snapshot shows directories as "<dir>". The renamed file turns up under moved/, while the new
    // album/photo.jpg keeps its own content.
    EXPECT_EQ(dir.Snapshot(), (Files{{"album", "<dir>"}, {"album/photo.jpg", "another file"}, {"moved", "<dir>"},
                                     {"moved/photo.BAD", "album/photo.jpg"}}));
}

TEST(HeldDirectory, StatTellsTheNameNotWhatALinkLeadsTo)
{
    ScratchDir dir;
    dir.Write("photo.jpg", "12345");
    ASSERT_EQ(symlink("photo.jpg", dir.Full("link.jpg").c_str()), 0);
    TDirectory directory;
    ASSERT_EQ(directory.Open(dir.Path()), 0);
    // lstat does not follow links, matching what Stat is expected to report for a name.
    struct stat expected {};
    ASSERT_EQ(lstat(dir.Full("photo.jpg").c_str(), &expected), 0);

    TNameStat stat;
    ASSERT_EQ(directory.Stat("photo.jpg", stat), 0);
    EXPECT_TRUE(stat.Regular);
    EXPECT_FALSE(stat.WriteProtected);
    EXPECT_EQ(stat.Device, uint64_t(expected.st_dev));
    EXPECT_EQ(stat.Inode, uint64_t(expected.st_ino));
    EXPECT_EQ(stat.Size, 5);
    // Seconds and nanoseconds are combined into one nanosecond count, for example tv_sec 2 and
    // tv_nsec 5 give 2000000005.
    EXPECT_EQ(stat.ModifiedNs, int64_t(expected.st_mtim.tv_sec) * 1000000000 + expected.st_mtim.tv_nsec);
    EXPECT_EQ(stat.ChangedNs, int64_t(expected.st_ctim.tv_sec) * 1000000000 + expected.st_ctim.tv_nsec);
    ASSERT_EQ(directory.Stat("link.jpg", stat), 0);
    EXPECT_FALSE(stat.Regular);
    // The link has its own inode, so a Stat that followed it would fail this check.
    EXPECT_NE(stat.Inode, uint64_t(expected.st_ino));
    EXPECT_EQ(directory.Stat("gone.jpg", stat), ENOENT);
}

// A chain of folders whose whole path is longer than PATH_MAX, made and
// removed one component at a time, as no single path call can reach it.
class DeepFolders final {
public:
    explicit DeepFolders(const std::string& base) : m_base(base)
    {
        const std::string component(200, 'd');
        // Every call works relative to an open descriptor, so each path passed to the system is a
        // single 200-byte component.
        int at = open(base.c_str(), O_RDONLY | O_DIRECTORY);
        // Each level adds 201 bytes. With PATH_MAX at 4096, as on Linux, the loop stops after 22
        // levels, when m_path reaches 4422 bytes.
        while (m_path.size() <= PATH_MAX + 200) {
            mkdirat(at, component.c_str(), 0755);
            const int next = openat(at, component.c_str(), O_RDONLY | O_DIRECTORY);
            // Only one descriptor is held at a time while the chain is built.
            close(at);
            at = next;
            m_path += "/" + component;
            ++m_depth;
        }
        // Creates an empty photo.jpg in the deepest folder and drops its descriptor at once.
        close(openat(at, "photo.jpg", O_WRONLY | O_CREAT, 0644));
        close(at);
    }
    ~DeepFolders()
    {
        const std::string component(200, 'd');
        // Reopens the whole chain from the base down, because removing a folder needs a descriptor
        // for its parent.
        std::vector<int> chain{open(m_base.c_str(), O_RDONLY | O_DIRECTORY)};
        for (int i = 0; i < m_depth; ++i)
            chain.push_back(openat(chain.back(), component.c_str(), O_RDONLY | O_DIRECTORY));
        // Both names are tried, since the test may have left the file under either one.
        for (const char* name : {"photo.jpg", "photo.BAD"})
            unlinkat(chain.back(), name, 0);
        // Works from the deepest folder up, so each folder is already empty when its parent
        // removes it.
        for (size_t i = chain.size() - 1; i > 0; --i) {
            close(chain[i]);
            unlinkat(chain[i - 1], component.c_str(), AT_REMOVEDIR);
        }
        close(chain[0]);
    }
    DeepFolders(const DeepFolders&) = delete;
    DeepFolders& operator=(const DeepFolders&) = delete;

    std::string Path() const { return m_base + m_path; }

private:
    std::string m_base;
    std::string m_path;
    // The number of levels made, which the destructor uses to reopen exactly that many.
    int m_depth = 0;
};

TEST(HeldDirectory, OpensAPathLongerThanTheSystemsLimit)
{
    ScratchDir dir;
    const DeepFolders deep(dir.Path());
    // Guards the premise, so that a short path cannot let the test pass without testing anything.
    ASSERT_GT(deep.Path().size(), size_t(PATH_MAX));
    TDirectory directory;
    // Must succeed even though no single path call could reach this folder.
    ASSERT_EQ(directory.Open(deep.Path()), 0);
    TNameStat stat;
    EXPECT_EQ(directory.Stat("photo.jpg", stat), 0);
    EXPECT_EQ(directory.RenameNoReplace("photo.jpg", "photo.BAD"), 0);
    EXPECT_EQ(directory.Stat("photo.BAD", stat), 0);
    EXPECT_EQ(directory.DeleteFile("photo.BAD"), 0);
    // After the delete, the name must be gone from the deep folder itself.
    EXPECT_EQ(directory.Stat("photo.BAD", stat), ENOENT);
}

} // namespace
