// The read-ahead of the examination: files are hinted once each, in order,
// never more than the depth ahead of the examiners, not at all once taken,
// and sparingly while they are found cached; the thread ends when the
// read-ahead goes, whatever it waits for. An examination gives the same
// figures in any read order, with or without the read-ahead.
#include "workers/passes/examinationthread.h"
#include "workers/passes/headlesshost.h"
#include "workers/threads/passqueue.h"
#include "workers/io/readahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <numeric>

namespace fs = std::filesystem;

namespace {

// The hints given, as positions, and a way to wait for them.
class THints final {
public:
    // Records a hint; Cached tells what the hint reports.
    bool Hint(size_t position, bool cached = false)
    {
        std::lock_guard lock(m_mutex);
        m_positions.push_back(position);
        m_changed.notify_all();
        return cached;
    }
    // Waits until count hints were given (or the wait has lasted long).
    std::vector<size_t> WaitFor(size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_positions.size() >= count; });
        return m_positions;
    }
    std::vector<size_t> Given()
    {
        std::lock_guard lock(m_mutex);
        return m_positions;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<size_t> m_positions;
};

TEST(ReadAhead, HintsEveryFileOnceInOrderWithinTheDepth)
{
    constexpr size_t count = 200, depth = 8;
    THints hints;
    std::atomic<size_t> taken{0};
    bool beyond = false;
    {
        TReadAhead ahead(count, depth, [&](size_t position, bool) {
            beyond = beyond || position >= taken + depth;
            return hints.Hint(position);
        });
        // Each file is taken only once its hint is in, so none is skipped.
        for (size_t position = 0; position < count; ++position) {
            hints.WaitFor(position + 1);
            taken = position + 1;
            ahead.Taken(position);
        }
        hints.WaitFor(count);
    }
    std::vector<size_t> all(count);
    std::iota(all.begin(), all.end(), size_t(0));
    EXPECT_EQ(hints.Given(), all);
    EXPECT_FALSE(beyond);
}

TEST(ReadAhead, StaysWithinTheDepthWhileTheExaminersStandAndEndsWhenDestroyed)
{
    THints hints;
    {
        TReadAhead ahead(1000, 3, [&](size_t position, bool) { return hints.Hint(position); });
        hints.WaitFor(3);
    }  // joins the thread waiting for room
    EXPECT_EQ(hints.Given(), (std::vector<size_t>{0, 1, 2}));
}

TEST(ReadAhead, FilesTakenMeanwhileAreNotHinted)
{
    THints hints;
    std::promise<void> entered, released;
    {
        TReadAhead ahead(100, 4, [&, go = released.get_future().share()](size_t position, bool) {
            if (position == 0) {
                entered.set_value();
                go.wait();  // until the examiners are at 10
            }
            return hints.Hint(position);
        });
        entered.get_future().wait();
        ahead.Taken(9);
        released.set_value();
        hints.WaitFor(5);
    }
    EXPECT_EQ(hints.Given(), (std::vector<size_t>{0, 10, 11, 12, 13}));
}

// Positions From to To, both included.
std::vector<size_t> Range(size_t From, size_t To)
{
    std::vector<size_t> positions(To + 1 - From);
    std::iota(positions.begin(), positions.end(), From);
    return positions;
}

std::vector<size_t> Joined(std::initializer_list<std::vector<size_t>> Parts)
{
    std::vector<size_t> all;
    for (const auto& part : Parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ReadAhead, ProbesSparselyWhileFilesAreCachedAndHintsAgainOnAMiss)
{
    constexpr size_t S = TReadAhead::ProbeStride, H = TReadAhead::HintProbeStride;
    // Hinting, one file in H is probed: four probes finding files cached
    // (0, H, 2H, 3H) make the read-ahead only probe every S-th file.
    const struct {
        const char* Case;
        size_t Miss;  // the one position found uncached, or none
        std::vector<size_t> Hinted;
    } cases[] = {
        {"all cached", 1000000, Joined({Range(0, 3 * H), {S, 2 * S, 3 * S}})},
        {"a miss at 2S", 2 * S, Joined({Range(0, 3 * H), {S}, Range(2 * S, 2 * S + 4 * H), {3 * S}})},
        {"a miss at H", H, Joined({Range(0, 5 * H), {S, 2 * S, 3 * S}})},
        // not probed, so not seen: hinted all the same
        {"a miss at 2", 2, Joined({Range(0, 3 * H), {S, 2 * S, 3 * S}})},
    };
    for (const auto& c : cases) {
        THints hints;
        bool probedOffStride = false;
        {
            // Deeper than the list: nothing waits for the examiners.
            TReadAhead ahead(3 * S + 2, 4 * S, [&](size_t position, bool probe) {
                probedOffStride = probedOffStride || (probe && position % H != 0);
                return hints.Hint(position, probe && position != c.Miss);
            });
            hints.WaitFor(c.Hinted.size());
        }
        EXPECT_EQ(hints.Given(), c.Hinted) << c.Case;
        EXPECT_FALSE(probedOffStride) << c.Case;
    }
}

TEST(ReadAhead, NoDepthNoThread)
{
    THints hints;
    {
        TReadAhead ahead(10, 0, [&](size_t position, bool) { return hints.Hint(position); });
        ahead.Taken(0);
    }
    EXPECT_TRUE(hints.Given().empty());
}

// The figures an examination leaves on an entry.
std::string Figures(const TFileEntry& entry)
{
    if (!entry.Header)
        return "no header";
    const TJFIFHeader& h = *entry.Header;
    return std::to_string(h.FStatus) + " " + std::to_string(h.FUnreadable) + " " + std::to_string(h.FWidth) + "x" +
           std::to_string(h.FHeight) + " " + std::to_string(h.FFileSize) + " " + std::to_string(h.FCRC32) + " " +
           std::to_string(h.FChecksum) + " " + std::to_string(h.FChecksum32K) + " " + std::to_string(entry.Size) +
           " " + std::to_string(entry.Status);
}

TEST(ReadAhead, ExaminationFiguresAreTheSameInAnyOrderWithOrWithout)
{
    const std::string dir = std::string(QUILLON_TESTDATA_DIR) + "/libjpeg-turbo/testimages";
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    names.push_back("no such file.jpg");
    ASSERT_GT(names.size(), 4u);

    auto examine = [&](unsigned examiners, TReadPlanner planner) {
        THeadlessHost host;
        TPassQueue queue(host);
        int reports = 0;
        host.SetWorkerDoneHandler([&](int kind, TPassGeneration) { reports += kind == wkExamination; });
        TFileList files;
        for (const std::string& name : names) {
            auto entry = std::make_unique<TFileEntry>();
            entry->Path = dir;
            entry->Name = name;
            files.push_back(std::move(entry));
        }
        TExaminationThread worker(host, queue, examiners, std::move(planner));
        worker.Start(files);
        host.RunUntil([&] { return reports == 1 && queue.Idle(); });
        std::vector<std::string> figures;
        for (const auto& entry : files)
            figures.push_back(Figures(*entry));
        return figures;
    };
    auto plan = [](bool reversed, size_t depth) {
        return [reversed, depth](const TFileList& files) {
            TReadPlan plan;
            plan.Order.resize(files.size());
            std::iota(plan.Order.begin(), plan.Order.end(), size_t(0));
            if (reversed)
                std::reverse(plan.Order.begin(), plan.Order.end());
            plan.Depth = depth;
            return plan;
        };
    };
    const std::vector<std::string> plain = examine(1, plan(false, 0));
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "no header"), 0);
    EXPECT_EQ(examine(1, plan(false, 32)), plain);
    EXPECT_EQ(examine(2, plan(true, 3)), plain);
    EXPECT_EQ(examine(3, plan(true, 0)), plain);
    EXPECT_EQ(examine(2, TExaminationThread::DefaultPlanner()), plain);
}

} // namespace
