// Renames and deletes on real files. The faults these catch lose user data: a
// rename that replaces the file already under the new name, a case-only rename
// that fails or leaves a temporary name behind, a delete of a write-protected
// file.
#include "platform/safefileops.h"

#include "core/scratchdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Files = std::map<std::string, std::string>;
using SafeFileOps::DeleteFile;
using SafeFileOps::RenameNoReplace;

TEST(SafeRename, MovesTheFileToAFreeName)
{
    ScratchDir dir;
    dir.Write("photo.jpg");
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), dir.Full("photo.BAD")), 0);
    EXPECT_EQ(dir.Snapshot(), (Files{{"photo.BAD", "photo.jpg"}}));
}

TEST(SafeRename, NeverReplacesAnExistingFile)
{
    ScratchDir dir;
    dir.Write("photo.jpg");
    dir.Write("photo.BAD");
    const Files before = dir.Snapshot();
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), dir.Full("photo.BAD")), EEXIST);
    EXPECT_EQ(dir.Snapshot(), before);
}

TEST(SafeRename, NeverReplacesADirectoryOrALink)
{
    ScratchDir dir;
    dir.Write("photo.jpg");
    dir.MakeDirectory("photo.BAD");
    ASSERT_EQ(symlink("elsewhere", dir.Full("link.BAD").c_str()), 0);
    const Files before = dir.Snapshot();
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), dir.Full("photo.BAD")), EEXIST);
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), dir.Full("link.BAD")), EEXIST);
    EXPECT_EQ(dir.Snapshot(), before);
}

TEST(SafeRename, ChangesLetterCaseOnly)
{
    ScratchDir dir;
    dir.Write("photo.jpg");
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), dir.Full("PHOTO.jpg")), 0);
    EXPECT_EQ(dir.Snapshot(), (Files{{"PHOTO.jpg", "photo.jpg"}}));
}

// Two names of one file: the same-file test that lets a case-only rename
// through on a case-folding file system must not let one name swallow the
// other here, and the temporary name must be gone afterwards.
TEST(SafeRename, KeepsBothNamesOfAHardLinkedFile)
{
    ScratchDir dir;
    dir.Write("photo.jpg");
    ASSERT_EQ(link(dir.Full("photo.jpg").c_str(), dir.Full("PHOTO.jpg").c_str()), 0);
    const Files before = dir.Snapshot();
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), dir.Full("PHOTO.jpg")), EEXIST);
    EXPECT_EQ(dir.Snapshot(), before);
}

TEST(SafeRename, ReportsEveryOtherFailureAndChangesNothing)
{
    ScratchDir dir;
    dir.Write("photo.jpg");
    dir.MakeDirectory("locked");
    dir.Write("locked/inner.jpg");
    const bool locked = dir.MakeUnwritable(dir.Full("locked"));
    const Files before = dir.Snapshot();

    EXPECT_EQ(RenameNoReplace(dir.Full("gone.jpg"), dir.Full("gone.BAD")), ENOENT);
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), dir.Full("missing/photo.jpg")), ENOENT);
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), std::string("x\0y", 3)), EINVAL);
    EXPECT_EQ(RenameNoReplace(dir.Full("photo.jpg"), ""), EINVAL);
    if (locked) {
        EXPECT_NE(RenameNoReplace(dir.Full("locked/inner.jpg"), dir.Full("locked/inner.BAD")), 0);
        EXPECT_NE(RenameNoReplace(dir.Full("locked/inner.jpg"), dir.Full("locked/INNER.jpg")), 0);
    }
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
    ASSERT_EQ(chmod(dir.Full("readonly.jpg").c_str(), 0444), 0);
    dir.MakeDirectory("folder.jpg");
    const Files before = dir.Snapshot();

    EXPECT_EQ(DeleteFile(dir.Full("readonly.jpg")), EACCES);
    EXPECT_EQ(DeleteFile(dir.Full("gone.jpg")), ENOENT);
    EXPECT_NE(DeleteFile(dir.Full("folder.jpg")), 0);
    EXPECT_EQ(DeleteFile(std::string("a\0b", 3)), EINVAL);
    EXPECT_EQ(dir.Snapshot(), before);
}

TEST(SafeDelete, RefusesInAnUnwritableDirectory)
{
    ScratchDir dir;
    dir.MakeDirectory("locked");
    dir.Write("locked/inner.jpg");
    if (!dir.MakeUnwritable(dir.Full("locked")))
        GTEST_SKIP() << "cannot make a directory unwritable here (no immutable flag, running as root)";
    const Files before = dir.Snapshot();
    EXPECT_NE(DeleteFile(dir.Full("locked/inner.jpg")), 0);
    EXPECT_EQ(dir.Snapshot(), before);
}

} // namespace
