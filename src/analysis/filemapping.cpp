#include "analysis/filemapping.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr int64_t Chunk = int64_t(TReadBuffer::ChunkSize);

[[noreturn]] void RaisePastEnd()
{
    throw TMappingError(mfPastEnd, "Would read past End Of File");
}

// A file that is gone is "not found", as it always was; any other cause is
// named, since "not found" would send the user looking for a file that is there.
std::string OpenFailure(const std::string& FileName, const TIoResult& Result)
{
    if (Result.Error == ENOENT || Result.Error == ENOTDIR)
        return "File " + FileName + " not found";
    return "File " + FileName + " could not be opened: " + Result.Message;
}

} // namespace

TFileMapping::TFileMapping(const std::string& FileName, TReadBuffer& Buffer, const TFileIdentity* Listed,
                           TSinks Sinks)
    : m_buffer(Buffer)
    , m_fileName(FileName)
{
    for (TChunkSink* sink : Sinks)
        if (sink)
            sink->Begin();
    if (Listed && ReadAsListed(*Listed, Sinks))
        return;
    const TIoResult opened = m_file.Open(FileName);
    if (!opened.Ok())
        throw TMappingError(mfNotFound, OpenFailure(FileName, opened));
    m_size = m_file.Size();
    m_identity = {m_file.Device(), m_file.Inode(), m_size, m_file.ModifiedNs(), m_file.ChangedNs()};
    // An empty file has nothing to map, and the figures of nothing are no
    // examination; it fails here as it always has.
    if (m_size == 0) {
        m_file.Close();
        throw TMappingError(mfNoMapping, "Could not create mapping for " + FileName, m_identity);
    }
    ReadThrough(Sinks);
}

void TFileMapping::Feed(TSinks Sinks, const uint8_t* Data, int64_t Length)
{
    for (TChunkSink* sink : Sinks)
        if (sink)
            sink->Update(Data, size_t(Length));
}

bool TFileMapping::ReadAsListed(const TFileIdentity& Listed, TSinks Sinks)
{
    // One byte to spare in the head proves the end; an empty file keeps its
    // own failure, told by the careful way.
    if (Listed.Size <= 0 || Listed.Size >= Chunk || !m_file.OpenUnchecked(m_fileName).Ok())
        return false;
    if (m_file.ReadOnce(m_buffer.Head(), size_t(Listed.Size) + 1) != Listed.Size) {
        m_file.Close();
        return false;
    }
    m_size = Listed.Size;
    m_identity = Listed;
    m_headLength = m_size;
    Feed(Sinks, m_buffer.Head(), m_headLength);
    return true;
}

void TFileMapping::FailRead(int Error)
{
    m_file.Close();
    m_windowLength = 0;
    const std::string cause = Error != 0 ? TIoResult::FromErrno(Error).Message : "the file shrank while it was read";
    throw TMappingError(mfNoView, "Could not map view for " + m_fileName + ": " + cause, m_identity);
}

void TFileMapping::ReadThrough(TSinks Sinks)
{
    m_headLength = std::min(m_size, Chunk);
    if (m_size > Chunk)
        m_file.AdviseSequential();
    const int64_t gotHead = m_file.Read(m_buffer.Head(), size_t(m_headLength));
    if (gotHead != m_headLength)
        FailRead(gotHead < 0 ? errno : 0);
    Feed(Sinks, m_buffer.Head(), m_headLength);

    uint8_t* chunk = m_buffer.Window();
    for (int64_t offset = m_headLength; offset < m_size;) {
        const int64_t length = std::min(Chunk, m_size - offset);
        const int64_t got = m_file.Read(chunk, size_t(length));
        if (got != length)
            FailRead(got < 0 ? errno : 0);
        Feed(Sinks, chunk, length);
        offset += length;
    }
    // The file grown since its size was taken keeps the size and figures of
    // the bytes read, as a mapping taken at opening would.
}

void TFileMapping::Close()
{
    m_file.Close();
    m_windowLength = 0;
}

void TFileMapping::CheckRead(int64_t Count) const
{
    if (!m_file.IsOpen() || Position < 0 || Count < 0 || Count > m_size - Position)
        RaisePastEnd();
}

const uint8_t* TFileMapping::Fetch(int64_t Offset, int64_t Count)
{
    if (Offset + Count <= m_headLength)
        return m_buffer.Head() + Offset;
    if (Offset >= m_windowOffset && Offset + Count <= m_windowOffset + m_windowLength)
        return m_buffer.Window() + (Offset - m_windowOffset);
    const int64_t length = std::min(Chunk, m_size - Offset);
    m_windowLength = 0;
    if (length < Count)
        RaisePastEnd();
    // Inside the size taken at opening, so a short read means the file shrank.
    const int64_t got = m_file.ReadAt(m_buffer.Window(), size_t(length), Offset);
    if (got != length)
        FailRead(got < 0 ? errno : 0);
    m_windowOffset = Offset;
    m_windowLength = length;
    return m_buffer.Window();
}

uint8_t TFileMapping::ReadByte()
{
    CheckRead(1);
    const uint8_t value = *Fetch(Position, 1);
    Position += 1;
    return value;
}

uint16_t TFileMapping::ReadWord()
{
    CheckRead(2);
    const uint8_t* bytes = Fetch(Position, 2);
    Position += 2;
    return uint16_t(bytes[0] | bytes[1] << 8);
}

std::string TFileMapping::ReadBytes(int64_t Count)
{
    CheckRead(Count);
    std::string bytes;
    bytes.reserve(size_t(Count));
    for (int64_t done = 0; done < Count;) {
        const int64_t piece = std::min(Chunk, Count - done);
        const uint8_t* data = Fetch(Position + done, piece);
        bytes.append(reinterpret_cast<const char*>(data), size_t(piece));
        done += piece;
    }
    Position += Count;
    return bytes;
}

const uint8_t* TFileMapping::ReadPiece(int64_t& Length)
{
    Length = 0;
    if (!m_file.IsOpen() || Position < 0 || Position >= m_size)
        return nullptr;
    // The head as one piece, then chunk-sized windows.
    const int64_t count = Position < m_headLength ? m_headLength - Position : std::min(Chunk, m_size - Position);
    const uint8_t* data = Fetch(Position, count);
    Position += count;
    Length = count;
    return data;
}
