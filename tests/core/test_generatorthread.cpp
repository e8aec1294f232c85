// The generator thread writes in its turn, reports a write failure on the
// owner thread before its completion step, and releases the busy cursor.
#include "workers/passes/generatorthread.h"
#include "workers/passes/headlesshost.h"
#include "workers/threads/oneshotthreads.h"
#include "workers/threads/passqueue.h"

#include "scratchdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

TFileList TwoFiles()
{
    TFileList files;
    for (const char* name : {"a.jpg", "b.jpg"}) {
        auto entry = std::make_unique<TFileEntry>();
        entry->Name = name;
        entry->Size = 1000;
        entry->Header = std::make_unique<TJFIFHeader>();
        files.push_back(std::move(entry));
    }
    return files;
}

TEST(GeneratorThread, WritesThenCompletesAndReportsFailuresFirst)
{
    ScratchDir dir;
    const TFileList files = TwoFiles();
    THeadlessHost host;
    TPassQueue queue{host};
    TOneShotThreads oneShots(host, queue);
    const std::thread::id owner = std::this_thread::get_id();
    std::vector<std::string> events;
    const auto report = [&](const TIoResult& result) {
        EXPECT_EQ(std::this_thread::get_id(), owner);
        events.push_back("failed: " + result.Message);
    };

    const std::string target = dir.Path() + "/list.crc";
    oneShots.Launch(std::make_unique<TGeneratorThread>(files, target, TGenerateOptions{}, TListStamp{}, "", report,
                                                       nullptr),
                    [&] { events.push_back("done 1"); });
    oneShots.Launch(std::make_unique<TGeneratorThread>(files, dir.Path() + "/none/list.crc", TGenerateOptions{},
                                                       TListStamp{}, "", report, nullptr),
                    [&] { events.push_back("done 2"); });
    host.RunUntil([&] { return events.size() == 3 && queue.Idle(); });

    EXPECT_EQ(events, (std::vector<std::string>{"done 1", "failed: No such file or directory", "done 2"}));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(host.BusyCount(), 0);
    EXPECT_TRUE(oneShots.Empty());
}

// Files a list cannot hold are counted and told to the owner, on its thread,
// before the completion step; a list without such files says nothing.
TEST(GeneratorThread, TellsHowManyFilesWereLeftOut)
{
    ScratchDir dir;
    TFileList files = TwoFiles();
    auto unreadable = std::make_unique<TJFIFHeader>();
    unreadable->FUnreadable = true;
    files[0]->Header = std::move(unreadable);
    files.push_back(std::make_unique<TFileEntry>());
    files.back()->Name = "line\nbreak.jpg";
    files.back()->Header = std::make_unique<TJFIFHeader>();
    const TFileList clean = TwoFiles();
    THeadlessHost host;
    TPassQueue queue{host};
    TOneShotThreads oneShots(host, queue);
    const std::thread::id owner = std::this_thread::get_id();
    std::vector<std::string> events;
    const auto leftOut = [&](const TListSelection& selection) {
        EXPECT_EQ(std::this_thread::get_id(), owner);
        events.push_back("left out " + std::to_string(selection.Unreadable) + " " +
                         std::to_string(selection.Unnameable));
    };
    oneShots.Launch(std::make_unique<TGeneratorThread>(files, dir.Path() + "/with.crc", TGenerateOptions{},
                                                       TListStamp{}, "", nullptr, leftOut),
                    [&] { events.push_back("done"); });
    oneShots.Launch(std::make_unique<TGeneratorThread>(clean, dir.Path() + "/without.crc", TGenerateOptions{},
                                                       TListStamp{}, "", nullptr, leftOut),
                    [&] { events.push_back("done"); });
    host.RunUntil([&] { return events.size() == 3 && queue.Idle(); });
    EXPECT_EQ(events, (std::vector<std::string>{"left out 1 1", "done", "done"}));
}

// A list that leaves files out replaces an existing one only when the owner,
// asked on its own thread before anything is written, says so; without
// anyone to ask the file is kept and the owner told why. A new file gets the
// list unasked.
TEST(GeneratorThread, AsksBeforeAListThatIsNotCompleteReplacesAFile)
{
    struct TCase {
        const char* Name;
        bool Exists;
        int Answer;  // -1: nobody to ask, 0: no, 1: yes
        bool Replaced;
        std::vector<std::string> Events;
    };
    const TCase cases[] = {
        {"declined", true, 0, false, {"asked 1 left out", "done"}},
        {"accepted", true, 1, true, {"asked 1 left out", "done"}},
        {"nobody to ask", true, -1, false,
         {"failed: The new list is not complete; the existing file was left as it was", "done"}},
        {"a new file", false, 0, true, {"left out 1", "done"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchDir dir;
        TFileList files = TwoFiles();
        auto unreadable = std::make_unique<TJFIFHeader>();
        unreadable->FUnreadable = true;
        files[0]->Header = std::move(unreadable);
        if (c.Exists)
            dir.Write("list.crc", "old list\r\n");
        const std::string target = dir.Full("list.crc");
        THeadlessHost host;
        TPassQueue queue{host};
        TOneShotThreads oneShots(host, queue);
        const std::thread::id owner = std::this_thread::get_id();
        std::vector<std::string> events;
        const auto failed = [&](const TIoResult& result) { events.push_back("failed: " + result.Message); };
        const auto leftOut = [&](const TListSelection& selection) {
            events.push_back("left out " + std::to_string(selection.LeftOut()));
        };
        TGeneratorThread::TConfirmPartial confirm;
        if (c.Answer >= 0)
            confirm = [&](const TListSelection& selection) {
                EXPECT_EQ(std::this_thread::get_id(), owner);
                // Nothing is written while the owner decides.
                EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
                events.push_back("asked " + std::to_string(selection.LeftOut()) + " left out");
                return c.Answer == 1;
            };
        oneShots.Launch(std::make_unique<TGeneratorThread>(files, target, TGenerateOptions{}, TListStamp{}, "",
                                                           failed, leftOut, 0, confirm),
                        [&] { events.push_back("done"); });
        host.RunUntil([&] { return !events.empty() && events.back() == "done" && queue.Idle(); });

        EXPECT_EQ(events, c.Events);
        std::ifstream in(target, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text != "old list\r\n", c.Replaced);
        EXPECT_EQ(text.find("a.jpg"), std::string::npos);
    }
}

// Closing the window stops a generator that is still writing. Whenever the
// stop lands, the list the user had stays whole: it is either left as it was
// or, had the run just ended, replaced by the complete new list, never by
// the part written so far.
TEST(GeneratorThread, StopWhileWritingNeverLeavesAPartialListOverTheOldOne)
{
    ScratchDir dir;
    TFileList files;
    constexpr int Count = 300000;
    for (int i = 0; i < Count; ++i) {
        auto entry = std::make_unique<TFileEntry>();
        entry->Name = "photo" + std::to_string(i) + ".jpg";
        entry->Size = 1000;
        entry->Header = std::make_unique<TJFIFHeader>();
        files.push_back(std::move(entry));
    }
    dir.Write("list.crc", "old list\r\n");
    const std::string target = dir.Full("list.crc");
    const auto names = [&dir] {
        size_t count = 0;
        for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(dir.Path()))
            ++count;
        return count;
    };
    THeadlessHost host;
    TPassQueue queue{host};
    TOneShotThreads oneShots(host, queue);
    oneShots.Launch(std::make_unique<TGeneratorThread>(files, target, TGenerateOptions{}, TListStamp{}, "",
                                                       [](const TIoResult&) {}, nullptr),
                    [] {});
    // The temporary file beside the list shows that the writing has begun.
    while (names() < 2 && std::filesystem::file_size(target) == 10)
        std::this_thread::yield();
    oneShots.StopAll();

    std::ifstream in(target, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text != "old list\r\n") {
        EXPECT_EQ(text.find("terminated"), std::string::npos);
        EXPECT_NE(text.find("Count of files: 300,000"), std::string::npos);
    }
    EXPECT_EQ(names(), 1u);
}

} // namespace
