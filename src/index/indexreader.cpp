#include "index/indexreader.h"

#include "analysis/jfifparser.h"
#include "analysis/readbuffer.h"
#include "analysis/streamhashes.h"
#include "platform/readhint.h"
#include "platform/threadname.h"
#include "workers/io/readahead.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

TReadOutcome OutcomeOf(const TJFIFHeader& h)
{
    TReadOutcome outcome;
    outcome.Unreadable = h.FUnreadable;
    if (h.FUnreadable)
        return outcome;
    TContentFigures& f = outcome.Figures;
    f.CRC32 = h.FCRC32;
    f.Checksum = h.FChecksum;
    f.Checksum32K = h.FChecksum32K;
    if (h.FHasImageCRC)
        f.ImageCRC32 = h.FImageCRC32;
    f.SHA256 = h.FHashes.Hex[hkSHA256];
    f.HeaderStatus = h.FStatus;
    f.Width = h.FWidth;
    f.Height = h.FHeight;
    if (h.FDecoded)
        f.Decode = h.FDecode.Verdict;
    return outcome;
}

TReadOutcome ReadOne(const TReadJob& Job, const TReadSettings& Settings, TReadBuffer& Buffer,
                     TStreamHashes& Hashes)
{
    const TJFIFParser parser(Job.Path, Buffer, Job.Decode, Settings.ReadsEndOnlyAtTheEnd ? &Job.Listed : nullptr,
                             Job.Hash ? &Hashes : nullptr);
    return OutcomeOf(parser.Result);
}

// How often the calling thread looks up when no batch is ready: often enough
// for a progress line and a prompt stop.
constexpr auto LookInterval = std::chrono::milliseconds(100);
constexpr size_t WakeEvery = 64;

} // namespace

TReadOutcome ReadOneForIndex(const TReadJob& Job, const TReadSettings& Settings)
{
    TReadBuffer buffer;
    TStreamHashes hashes(HashKindBit(hkSHA256));
    return ReadOne(Job, Settings, buffer, hashes);
}

void ReadForIndex(const std::vector<TReadJob>& Jobs, const TReadSettings& Settings,
                  const std::function<bool()>& Stop, TByteProgress& Progress, const TTakeBatch& Take,
                  const std::function<void()>& Show)
{
    const size_t count = Jobs.size();
    std::vector<TReadResult> results(count);
    std::vector<uint8_t> finished(count, 0);  // under lock: the file's result is in
    std::mutex lock;
    std::condition_variable moved;
    size_t readersEnded = 0;  // under lock
    std::atomic<size_t> next{0};
    // Made before the readers and so destroyed after them.
    TReadAhead ahead(count, Settings.Depth, [&](size_t position, bool probe) {
        return HintWillRead(Jobs[position].Path, probe, Jobs[position].Listed.Size);
    });
    const size_t readers = std::clamp<size_t>(Settings.Readers, 1, std::max<size_t>(count, 1));
    auto read = [&](size_t reader) {
        ThreadName::Set("index reader " + std::to_string(reader));
        TReadBuffer buffer;
        TStreamHashes hashes(HashKindBit(hkSHA256));
        for (size_t position = next++; position < count && !Stop(); position = next++) {
            ahead.Taken(position);
            const TReadJob& job = Jobs[position];
            results[position] = {true, ReadOne(job, Settings, buffer, hashes)};
            Progress.Add(uint64_t(std::max<int64_t>(job.Listed.Size, 0)));
            const std::lock_guard<std::mutex> guard(lock);
            finished[position] = 1;
            // The taker wants whole batches: waking it for every file would
            // cost a switch of threads per file.
            if (position % WakeEvery == WakeEvery - 1)
                moved.notify_one();
        }
        const std::lock_guard<std::mutex> guard(lock);
        ++readersEnded;
        moved.notify_one();
    };
    // jthread: the readers are joined on every way out, a throwing Take included.
    std::vector<std::jthread> threads;
    for (size_t t = 0; t < readers; ++t)
        threads.emplace_back(read, t + 1);

    size_t taken = 0;  // the jobs before it are handed over
    std::vector<size_t> batch;
    for (bool ended = false; !ended;) {
        size_t ready = taken;
        {
            std::unique_lock<std::mutex> guard(lock);
            moved.wait_for(guard, LookInterval, [&] {
                while (ready < count && finished[ready])
                    ++ready;
                return ready - taken >= Settings.BatchFiles || readersEnded == readers;
            });
            while (ready < count && finished[ready])
                ++ready;
            ended = readersEnded == readers;
        }
        batch.clear();
        for (size_t position = taken; position < ready; ++position)
            batch.push_back(position);
        taken = ready;
        // At the end, the files read past one a stop left unread.
        if (ended)
            for (size_t position = taken; position < count; ++position)
                if (finished[position])
                    batch.push_back(position);
        if (!batch.empty())
            Take(batch, results);
        Show();
    }
}
