#include "analysis/filefigures.h"

#include "analysis/wordsum.h"

#include <algorithm>

namespace {

static_assert(TReadBuffer::ChunkSize % CheckFigures::MarkerFlagBlock == 0,
              "chunks must hold whole flag blocks, so that each chunk starts on one");
static_assert(TFileFigures::Checksum32KLimit % CheckFigures::MarkerFlagBlock == 0,
              "the 32K checksum must end on a flag block, so that it costs no extra sum");

} // namespace

TFileFigures::TFileFigures(int64_t PrefixLimit)
    : m_prefixEnd(std::max(PrefixLimit, int64_t(0)) / 4 * 4)
{
}

void TFileFigures::Begin()
{
    m_taken = 0;
    m_crc = m_crcBefore = m_sum = m_prefixSum = 0;
    m_prefixDone = false;
}

void TFileFigures::Update(const uint8_t* Data, size_t Length)
{
    using namespace CheckFigures;
    m_crcBefore = m_crc;
    size_t from = 0;
    if (!m_prefixDone && m_prefixEnd < m_taken + int64_t(Length)) {
        // The prefix ends inside this chunk. The flags are set a block at a
        // time, so the walk is split on the last block boundary before that
        // end, and the few words between it and the end are summed again.
        const size_t end = size_t(m_prefixEnd - m_taken);
        from = end / MarkerFlagBlock * MarkerFlagBlock;
        m_crc = Crc32WithWordSumAndFlags(m_crc, m_sum, m_markerFlags, Data, from);
        m_prefixSum = CheckFigures::WordSum(m_sum, Data + from, end - from);
        m_prefixDone = true;
    }
    m_crc = Crc32WithWordSumAndFlags(m_crc, m_sum, m_markerFlags + from / MarkerFlagBlock, Data + from, Length - from);
    m_taken += int64_t(Length);
}
