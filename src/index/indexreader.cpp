#include "index/indexreader.h"

#include "analysis/jfifparser.h"

#include <algorithm>
#include <atomic>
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

} // namespace

TIndexReader::TIndexReader(unsigned Readers)
{
    m_readers.resize(std::max(1u, Readers));
    for (auto& reader : m_readers)
        reader = std::make_unique<TReader>();
}

TIndexReader::~TIndexReader() = default;

void TIndexReader::Read(const std::vector<TReadJob>& Jobs, std::vector<TReadResult>& Results,
                        const std::function<bool()>& Stop, const std::function<void()>& Tick,
                        TByteProgress& Progress)
{
    Results.assign(Jobs.size(), {});
    std::atomic<size_t> next{0};
    // Stop is asked by every reader; it only reads atomics and a clock.
    auto read = [&](TReader& reader, bool ticks) {
        for (size_t i = next++; i < Jobs.size() && !Stop(); i = next++) {
            const TReadJob& job = Jobs[i];
            const TJFIFParser parser(job.Path, reader.Buffer, job.Decode, &job.Listed, &reader.Hashes);
            Results[i] = {true, OutcomeOf(parser.Result)};
            Progress.Add(uint64_t(std::max<int64_t>(job.Listed.Size, 0)));
            if (ticks)
                Tick();
        }
    };
    // jthread: joined before the results are read, on every way out.
    std::vector<std::jthread> threads;
    const size_t helpers = std::min(m_readers.size(), std::max<size_t>(Jobs.size(), 1)) - 1;
    for (size_t t = 1; t <= helpers; ++t)
        threads.emplace_back(read, std::ref(*m_readers[t]), false);
    read(*m_readers[0], true);
}
