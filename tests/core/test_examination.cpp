// The examination worker: every entry gets its Header from its own file,
// however deep, the gauge follows the one-thread rules even with files
// examined side by side, a stop leaves the files not reached without a
// Header, files that went away or changed kind since the search are told
// unreadable, and the size of an entry is the size of the file read.
#include "scratchdir.h"

#include "workers/passes/examinationthread.h"
#include "workers/passes/headlesshost.h"
#include "workers/threads/passqueue.h"

#include <gtest/gtest.h>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Remembers every gauge change the owner was asked to show.
class TGaugeHost final : public THeadlessHost {
public:
    void UpdateGauge(bool visible, int percent) override
    {
        THeadlessHost::UpdateGauge(visible, percent);
        Changes.emplace_back(visible, percent);
    }
    std::vector<std::pair<bool, int>> Changes;
};

std::unique_ptr<TFileEntry> Entry(const std::string& dir, const std::string& name)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = dir;
    entry->Name = name;
    return entry;
}

struct Examination : ::testing::TestWithParam<unsigned> {
    TGaugeHost host;
    TPassQueue queue{host};
    TFileList files;
    int reports = 0;

    void SetUp() override
    {
        host.SetWorkerDoneHandler([this](int kind, TPassGeneration) { reports += kind == wkExamination; });
    }
    void Examine()
    {
        TExaminationThread worker(host, queue, GetParam());
        worker.Start(files);
        host.RunUntil([&] { return reports == 1 && queue.Idle(); });
    }
    // The percentages shown, in order, between the show and the hide.
    std::vector<int> Percents() const
    {
        std::vector<int> shown;
        for (const auto& [visible, percent] : host.Changes)
            if (visible)
                shown.push_back(percent);
        return shown;
    }
};

TEST_P(Examination, ExaminesEveryEntryFromItsFile)
{
    const std::string dir = std::string(QUILLON_TESTDATA_DIR) + "/libjpeg-turbo/testimages";
    size_t real = 0;
    for (const auto& item : fs::directory_iterator(dir))
        if (item.path().extension() == ".jpg" && real++ < 6)
            files.push_back(Entry(dir, item.path().filename().string()));
    ASSERT_GT(files.size(), 0u);
    files.push_back(Entry(dir, "no such file.jpg"));
    Examine();
    for (size_t i = 0; i + 1 < files.size(); ++i) {
        ASSERT_TRUE(files[i]->Header);
        EXPECT_EQ(files[i]->Header->FStatus, jsHeaderOK) << files[i]->Name;
        EXPECT_EQ(files[i]->Header->FFileSize, int64_t(fs::file_size(files[i]->FullPath())));
        EXPECT_GT(files[i]->Header->FWidth, 0);
    }
    ASSERT_TRUE(files.back()->Header);
    EXPECT_TRUE(files.back()->Header->FUnreadable);
    EXPECT_EQ(host.BusyCount(), 0);
}

TEST_P(Examination, GaugeShowsEveryWholePercentageOnce)
{
    struct TGaugeCase {
        size_t Files;
        std::vector<int> Expected;
    };
    std::vector<int> everyPercent;
    for (int percent = 0; percent <= 100; ++percent)
        everyPercent.push_back(percent);
    const TGaugeCase cases[] = {{1, {0, 100}}, {3, {0, 33, 66, 100}}, {1000, everyPercent}};
    for (const TGaugeCase& c : cases) {
        files.clear();
        host.Changes.clear();
        reports = 0;
        for (size_t i = 0; i < c.Files; ++i)
            files.push_back(Entry("/nonexistent", "f" + std::to_string(i) + ".jpg"));
        Examine();
        EXPECT_EQ(Percents(), c.Expected) << c.Files << " files";
        ASSERT_FALSE(host.Changes.empty());
        EXPECT_EQ(host.Changes.back(), std::make_pair(false, 100)) << "hidden at the end";
        EXPECT_LE(host.Changes.size(), 102u);
    }
}

TEST_P(Examination, EmptyListReportsWithoutTheGauge)
{
    Examine();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(host.Changes.empty());
}

// A small JPEG file whose comment tells which file was read.
std::string Tagged(const std::string& Tag)
{
    const std::string length{char(0), char(Tag.size() + 2)};
    return "\xff\xd8\xff\xfe" + length + Tag + "\xff\xd9";
}

// A path of 300 bytes, whose first 255 bytes name a neighbour: each file must
// be read from its own path, not from the neighbour's.
TEST_P(Examination, DeepFileBesideTheFileItsCutPathNamesGetsItsOwnFigures)
{
    const ScratchDir scratch;
    std::string dir = scratch.Path();
    while (dir.size() + 40 < 255 - 11)
        dir += "/" + std::string(39, 'd');
    dir += "/" + std::string(255 - 11 - dir.size() - 1, 'e');
    fs::create_directories(dir);
    const std::string deepName = "photo.jpeg.orig-" + std::string(300 - 255 - 10, 'x') + ".jpg";
    std::ofstream(dir + "/photo.jpeg") << Tagged("neighbour");
    std::ofstream(dir + "/" + deepName) << Tagged("deep file");
    files.push_back(Entry(dir, deepName));
    files.push_back(Entry(dir, "photo.jpeg"));
    ASSERT_EQ(files[0]->FullPath().size(), 300u);
    ASSERT_EQ(files[0]->FullPath().substr(0, 255), files[1]->FullPath());
    Examine();
    for (const auto& [entry, tag] : {std::pair{files[0].get(), "deep file"}, std::pair{files[1].get(), "neighbour"}}) {
        ASSERT_TRUE(entry->Header);
        EXPECT_EQ(entry->Header->FFileName, entry->FullPath());
        EXPECT_EQ(entry->Header->FStatus, jsHeaderOK);
        EXPECT_EQ(entry->Header->FComments, std::vector<std::string>{tag});
        EXPECT_EQ(entry->Header->FFileSize, int64_t(Tagged(tag).size()));
    }
}

// A folder chain deeper than the system lets one call name, made and removed
// one directory at a time (the scratch folder's own clean-up names whole paths).
class TDeepFolder final {
public:
    explicit TDeepFolder(size_t Length)
        : m_path(m_scratch.Path())
    {
        int dir = ::open(m_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        while (dir >= 0 && m_path.size() < Length) {
            const std::string name(200, char('a' + m_depth++ % 26));
            ::mkdirat(dir, name.c_str(), 0700);
            const int next = ::openat(dir, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::close(dir);
            dir = next;
            m_path += "/" + name;
        }
        m_fd = dir;
    }
    ~TDeepFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        Remove(::open(m_scratch.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    TDeepFolder(const TDeepFolder&) = delete;
    TDeepFolder& operator=(const TDeepFolder&) = delete;

    const std::string& Path() const { return m_path; }
    bool Write(const std::string& Name, const std::string& Content) const
    {
        const int fd = ::openat(m_fd, Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool written = fd >= 0 && ::write(fd, Content.data(), Content.size()) == ssize_t(Content.size());
        if (fd >= 0)
            ::close(fd);
        return written;
    }

private:
    // Removes everything inside the directory Dir, and closes it.
    static void Remove(int Dir)
    {
        if (Dir < 0)
            return;
        DIR* listing = ::fdopendir(Dir);
        std::vector<std::pair<std::string, bool>> names;
        while (const dirent* item = ::readdir(listing))
            if (std::string(item->d_name) != "." && std::string(item->d_name) != "..")
                names.emplace_back(item->d_name, item->d_type == DT_DIR);
        for (const auto& [name, isDirectory] : names) {
            if (isDirectory)
                Remove(::openat(Dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            ::unlinkat(Dir, name.c_str(), isDirectory ? AT_REMOVEDIR : 0);
        }
        ::closedir(listing);
    }

    const ScratchDir m_scratch;
    std::string m_path;
    int m_depth = 0;
    int m_fd = -1;
};

TEST_P(Examination, PathLongerThanTheSystemLimitGetsItsOwnFigures)
{
    const TDeepFolder deep(PATH_MAX + 300);
    ASSERT_TRUE(deep.Write("photo.jpg", Tagged("far down")));
    files.push_back(Entry(deep.Path(), "photo.jpg"));
    ASSERT_GT(files[0]->FullPath().size(), size_t(PATH_MAX));
    Examine();
    ASSERT_TRUE(files[0]->Header);
    EXPECT_FALSE(files[0]->Header->FUnreadable) << files[0]->Header->Message();
    EXPECT_EQ(files[0]->Header->FStatus, jsHeaderOK);
    EXPECT_EQ(files[0]->Header->FComments, std::vector<std::string>{"far down"});
    EXPECT_EQ(files[0]->Header->FFileSize, int64_t(Tagged("far down").size()));
}

// Between the search and the examination files change. One still read takes
// its size from the read, whatever the listing said; one that cannot be read
// keeps the listed size and says why it could not be read.
TEST_P(Examination, SizeIsThatOfTheFileReadAndUnreadableFilesSayWhy)
{
    const ScratchDir scratch;
    const std::string& dir = scratch.Path();
    std::ofstream(dir + "/grown.jpg") << Tagged("grown since listed");
    std::ofstream(dir + "/shrunk.jpg") << Tagged("");
    fs::create_directory(dir + "/folder.jpg");
    ::mkfifo((dir + "/pipe.jpg").c_str(), 0600);
    struct TCase {
        const char* Name;
        int64_t Listed;
        int64_t Size;         // the entry's size after the examination
        const char* Message;  // "" for a file read
    };
    const TCase cases[] = {
        {"grown.jpg", 3, int64_t(Tagged("grown since listed").size()), ""},
        {"shrunk.jpg", 5000, int64_t(Tagged("").size()), ""},
        {"removed.jpg", 7, 7, " not found"},
        {"folder.jpg", 8, 8, " could not be opened: Is a directory"},
        {"pipe.jpg", 9, 9, " could not be opened: Not a regular file"},
    };
    for (const TCase& c : cases) {
        files.push_back(Entry(dir, c.Name));
        files.back()->Size = c.Listed;
    }
    Examine();
    for (size_t i = 0; i < files.size(); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.Name);
        const TFileEntry& entry = *files[i];
        ASSERT_TRUE(entry.Header);
        EXPECT_EQ(entry.Size, c.Size);
        const bool read = *c.Message == 0;
        EXPECT_EQ(entry.Header->FUnreadable, !read);
        EXPECT_EQ(entry.Header->FIdentity.Known(), read);
        EXPECT_EQ(entry.Header->Message(), read ? "File header OK" : "File " + entry.FullPath() + c.Message);
        if (read) {
            EXPECT_EQ(entry.Header->FFileSize, c.Size);
            EXPECT_EQ(entry.Header->FIdentity.Size, c.Size);
        }
    }
}

// A file that gives fewer bytes than the size taken when it was opened, as one
// cut short between its fstat and its read does. A sysfs attribute shows this
// every time: it is a regular file that promises a page and reads a few bytes.
// Such a file has no figures: unreadable, with the cause named, and the size
// the search listed.
TEST_P(Examination, FileShorterThanItsSizeAtOpeningIsUnreadable)
{
    const std::string dir = "/sys/devices/system/cpu";
    struct stat promised {};
    if (::stat((dir + "/online").c_str(), &promised) != 0 || promised.st_size <= 64)
        GTEST_SKIP() << "no sysfs attribute whose size exceeds its bytes";
    files.push_back(Entry(dir, "online"));
    files.back()->Size = 11;
    Examine();
    const TFileEntry& entry = *files[0];
    ASSERT_TRUE(entry.Header);
    EXPECT_TRUE(entry.Header->FUnreadable);
    EXPECT_EQ(entry.Status, fsUnreadable);
    EXPECT_EQ(entry.Size, 11);
    EXPECT_EQ(entry.Header->Message(),
              "Could not map view for " + dir + "/online: the file shrank while it was read");
}

TEST_P(Examination, StopLeavesTheFilesNotReachedWithoutHeader)
{
    for (int i = 0; i < 200000; ++i)
        files.push_back(Entry("/nonexistent", "f.jpg"));
    {
        TExaminationThread worker(host, queue, GetParam());
        worker.Start(files);
        // Serve the gauge until the pass is under way, then stop it.
        host.RunUntil([&] { return host.Changes.size() >= 3; });
        worker.Stop();
    }
    host.RunPending();
    EXPECT_EQ(reports, 1);
    size_t examined = 0;
    while (examined < files.size() && files[examined]->Header)
        ++examined;
    EXPECT_GT(examined, 0u);
    EXPECT_LT(examined, files.size());
    // Files under way when the stop came are finished; none beyond them is.
    for (size_t i = examined + GetParam(); i < files.size(); ++i)
        ASSERT_FALSE(files[i]->Header) << i;
}

INSTANTIATE_TEST_SUITE_P(Examiners, Examination, ::testing::Values(1u, 2u));

} // namespace
