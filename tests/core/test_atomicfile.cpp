// Writing a list must never destroy what its name stood for. Each case builds
// a small folder (links in a chain, relative and dangling links, a loop, a
// FIFO, a socket, a device, a directory, a name of 255 bytes), writes through
// TAtomicFile and compares every name in the folder afterwards: its kind, its
// link text or content, and its mode. A temporary file left behind shows too.
#include "platform/atomicfile.h"

#include "scratchdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

namespace {

namespace fs = std::filesystem;

const std::string NewList = "new list\r\n";

// Every name below the folder with what it is: "-> text" for a link, the
// content for a file, "<dir>", "<fifo>", "<socket>", "<device>"; files and
// directories with their mode bits ("0600 ").
std::map<std::string, std::string> Listing(const std::string& folder)
{
    std::map<std::string, std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        // lexically: fs::relative would follow the links this listing shows.
        const std::string name = item.path().lexically_relative(folder).string();
        struct stat status {};
        ::lstat(item.path().c_str(), &status);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o ", unsigned(status.st_mode & 07777));
        if (S_ISLNK(status.st_mode))
            names[name] = "-> " + fs::read_symlink(item.path()).string();
        else if (S_ISDIR(status.st_mode))
            names[name] = std::string(mode) + "<dir>";
        else if (S_ISFIFO(status.st_mode))
            names[name] = "<fifo>";
        else if (S_ISSOCK(status.st_mode))
            names[name] = "<socket>";
        else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            names[name] = "<device>";
        else {
            std::ifstream in(item.path(), std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            names[name] = mode + content.str();
        }
    }
    return names;
}

void WriteFile(const ScratchDir& dir, const std::string& name, mode_t mode)
{
    dir.Write(name, "old list\r\n");
    ::chmod(dir.Full(name).c_str(), mode);
}

void Link(const ScratchDir& dir, const std::string& name, const std::string& text)
{
    fs::create_symlink(text, dir.Full(name));
}

struct AtomicCase {
    const char* label;
    std::function<void(const ScratchDir&)> setUp;
    std::string target;                         // below the folder
    std::string error;                          // empty: the write succeeds
    std::map<std::string, std::string> after;   // names whose listing entry changes or appears
};

// The longest name the file system takes: a temporary name built from the
// target's would be too long for it.
const std::string LongName = std::string(251, 'n') + ".crc";

std::vector<AtomicCase> Cases()
{
    const std::string newFile = "0644 " + NewList;  // 0666 under the umask of 022
    return {
        {"new file", [](const ScratchDir&) {}, "list.crc", "", {{"list.crc", newFile}}},
        {"file of mode 0600 keeps it", [](const ScratchDir& d) { WriteFile(d, "list.crc", 0600); }, "list.crc", "",
         {{"list.crc", "0600 " + NewList}}},
        {"file of mode 0640 keeps it", [](const ScratchDir& d) { WriteFile(d, "list.crc", 0640); }, "list.crc", "",
         {{"list.crc", "0640 " + NewList}}},
        {"read-only file keeps its mode", [](const ScratchDir& d) { WriteFile(d, "list.crc", 0444); }, "list.crc",
         "", {{"list.crc", "0444 " + NewList}}},
        {"link to a file beside it",
         [](const ScratchDir& d) {
             WriteFile(d, "real.crc", 0600);
             Link(d, "list.crc", "real.crc");
         },
         "list.crc", "", {{"real.crc", "0600 " + NewList}}},
        {"relative link into another folder",
         [](const ScratchDir& d) {
             d.MakeDirectory("a");
             d.MakeDirectory("b");
             WriteFile(d, "b/real.crc", 0640);
             Link(d, "a/list.crc", "../b/real.crc");
         },
         "a/list.crc", "", {{"b/real.crc", "0640 " + NewList}}},
        {"chain of relative and absolute links",
         [](const ScratchDir& d) {
             d.MakeDirectory("a");
             d.MakeDirectory("b");
             WriteFile(d, "b/real.crc", 0600);
             Link(d, "b/step.crc", d.Full("b/real.crc"));
             Link(d, "a/list.crc", "../b/step.crc");
         },
         "a/list.crc", "", {{"b/real.crc", "0600 " + NewList}}},
        {"dangling link makes its file",
         [](const ScratchDir& d) {
             d.MakeDirectory("b");
             Link(d, "list.crc", "b/later.crc");
         },
         "list.crc", "", {{"b/later.crc", newFile}}},
        {"link loop", [](const ScratchDir& d) {
             Link(d, "list.crc", "other.crc");
             Link(d, "other.crc", "list.crc");
         },
         "list.crc", "Too many levels of symbolic links", {}},
        {"directory", [](const ScratchDir& d) { d.MakeDirectory("list.crc"); }, "list.crc", "Is a directory", {}},
        {"link to a directory",
         [](const ScratchDir& d) {
             d.MakeDirectory("lists");
             Link(d, "list.crc", "lists");
         },
         "list.crc", "Is a directory", {}},
        {"FIFO", [](const ScratchDir& d) { ::mkfifo(d.Full("list.crc").c_str(), 0600); }, "list.crc",
         "Not a regular file (FIFO)", {}},
        {"link to /dev/null", [](const ScratchDir& d) { Link(d, "list.crc", "/dev/null"); }, "list.crc",
         "Not a regular file (character device)", {}},
        {"socket",
         [](const ScratchDir& d) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = d.Full("list.crc");
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
             ::close(fd);
         },
         "list.crc", "Not a regular file (socket)", {}},
        {"new name of 255 bytes", [](const ScratchDir&) {}, LongName, "", {{LongName, newFile}}},
        {"file of 255 bytes keeps its mode", [](const ScratchDir& d) { WriteFile(d, LongName, 0600); }, LongName, "",
         {{LongName, "0600 " + NewList}}},
    };
}

void PrintTo(const AtomicCase& c, std::ostream* out)
{
    *out << c.label;
}

class AtomicFileTest : public ::testing::TestWithParam<AtomicCase> {};

TEST_P(AtomicFileTest, LeavesWhatTheNameStandsForOrWritesThroughIt)
{
    const AtomicCase& c = GetParam();
    ::umask(022);
    ScratchDir dir;
    c.setUp(dir);
    std::map<std::string, std::string> expected = Listing(dir.Path());
    for (const auto& [name, entry] : c.after)
        expected[name] = entry;

    TAtomicFile file(dir.Full(c.target));
    TIoResult result = file.Open();
    if (result.Ok() && file.Write(NewList).Ok())
        result = file.Commit();

    EXPECT_EQ(result.Message, c.error);
    EXPECT_EQ(Listing(dir.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, AtomicFileTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.label;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// A device node is only made where the test may (root with the capability);
// refusing it must not even open it, as a FIFO shows by not blocking above.
TEST(AtomicFile, DeviceNodeIsRefused)
{
    ScratchDir dir;
    const std::string device = dir.Full("list.crc");
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device nodes here";
    TAtomicFile file(device);
    EXPECT_EQ(file.Open().Message, "Not a regular file (character device)");
    struct stat status {};
    ASSERT_EQ(::lstat(device.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(Listing(dir.Path()).size(), 1u);
}

// Root may hand the new file to the old one's owner; the list then stays
// the user's, as a file rewritten in place would.
TEST(AtomicFile, KeepsTheOwnerWhereAllowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file away";
    ScratchDir dir;
    const std::string target = dir.Full("list.crc");
    dir.Write("list.crc", "old");
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    TAtomicFile file(target);
    ASSERT_TRUE(file.Open().Ok());
    ASSERT_TRUE(file.Write(NewList).Ok());
    ASSERT_TRUE(file.Commit().Ok());
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

} // namespace
