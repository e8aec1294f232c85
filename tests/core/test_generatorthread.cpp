// The generator thread writes in its turn, reports a write failure on the
// owner thread before its completion step, and releases the busy cursor.
#include "workers/generatorthread.h"
#include "workers/headlesshost.h"
#include "workers/oneshotthreads.h"
#include "workers/passqueue.h"

#include "scratchdir.h"

#include <gtest/gtest.h>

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
    oneShots.Launch(std::make_unique<TGeneratorThread>(files, target, TGenerateOptions{}, TListStamp{}, report),
                    [&] { events.push_back("done 1"); });
    oneShots.Launch(std::make_unique<TGeneratorThread>(files, dir.Path() + "/none/list.crc", TGenerateOptions{},
                                                       TListStamp{}, report),
                    [&] { events.push_back("done 2"); });
    host.RunUntil([&] { return events.size() == 3 && queue.Idle(); });

    EXPECT_EQ(events, (std::vector<std::string>{"done 1", "failed: No such file or directory", "done 2"}));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(host.BusyCount(), 0);
    EXPECT_TRUE(oneShots.Empty());
}

} // namespace
