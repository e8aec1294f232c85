// TFileMapping gives read-only access to the bytes of one file: a read position
// with bounded byte and 16-bit reads that raise rather than pass the end.
//
// It keeps the name and the behaviour of a reader that mapped the whole file,
// but maps nothing: opening reads the file once with read() through the
// worker's TReadBuffer, chunk by chunk, and hands each chunk, while it is
// still in cache, to the sinks it was given (TChunkSink): the check figures,
// the image-data CRC, the strong hashes. It only reads; what is taken from
// the bytes is each sink's own business. The first chunk stays in the buffer
// for the header reads; a read beyond it fetches a window with pread().
// So the sinks are complete as soon as opening succeeds, and a file that
// cannot be read through fails at opening, like a view that cannot be mapped.
// A file that is read back later (a window) and no longer gives the bytes its
// size promises fails the same way: it changed while it was examined.
#pragma once

#include "analysis/chunksink.h"
#include "analysis/mappingerror.h"
#include "analysis/readbuffer.h"
#include "platform/readonlyfile.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class TFileMapping final {
public:
    // The consumers of the bytes, fed each chunk in this order; null entries
    // are passed over.
    using TSinks = std::initializer_list<TChunkSink*>;

    // Opens FileName and reads it through Buffer. Raises TMappingError with
    // "File <name> not found" (missing), "File <name> could not be opened:
    // <cause>" (no access, not a regular file, ...), "Could not create mapping
    // for <name>" (empty file) or "Could not map view for <name>: <cause>" (a
    // read failed or the file shrank while read); nothing stays open then.
    //
    // Listed, when given, is the file as a search has just found it. A file
    // smaller than a chunk is then read in one call, without a second look
    // at its status: a read of one byte more than the listed size that ends
    // at exactly that size is the file the search found, of that length, and
    // Identity() is the listed one. Should it be anything else, the file is
    // opened again and read as without Listed. Only for local file systems,
    // where a short read of a regular file always means its end.
    //
    // Each of Sinks is begun, then fed every byte of the file; what they
    // took is the file's only once opening has succeeded. A sink that reads
    // another (the image-data CRC reads the figures) comes after it.
    TFileMapping(const std::string& FileName, TReadBuffer& Buffer, const TFileIdentity* Listed = nullptr,
                 TSinks Sinks = {});
    ~TFileMapping() { Close(); }
    TFileMapping(const TFileMapping&) = delete;
    TFileMapping& operator=(const TFileMapping&) = delete;

    // Closes the file; further reads fail. A second call does nothing.
    void Close();

    // Offset of the next read. Any value may be stored; only the next read
    // checks it.
    int64_t Position = 0;
    // Length of the file in bytes, taken once at opening (or listed).
    int64_t Size() const { return m_size; }
    // The file as opened (or listed): device, inode, Size, modification and
    // status-change times.
    const TFileIdentity& Identity() const { return m_identity; }

    // Raises "Would read past End Of File" unless Position + Count <= Size and
    // the file is still open. Position is unchanged either way.
    void CheckRead(int64_t Count) const;
    // The reads below raise like CheckRead when they would pass the end, and
    // with "Could not map view for <name>: <cause>" (mfNoView) when the bytes
    // inside the size can no longer be read. A failed read leaves Position.
    //
    // The byte at Position, advancing by 1.
    uint8_t ReadByte();
    // The 16-bit little-endian value at Position, advancing by 2.
    uint16_t ReadWord();
    // The Count bytes at Position, advancing by Count.
    std::string ReadBytes(int64_t Count);

    // The bytes at Position up to the end of the chunk that holds them (at
    // most one chunk), advancing by their number, Length; null with Length 0
    // at the end of the file. They stay valid until the next read. Fails like
    // the reads above when they can no longer be read.
    const uint8_t* ReadPiece(int64_t& Length);

private:
    // The one-call read of a small listed file, fed to Sinks; false (and
    // closed, nothing fed) when the file cannot be read that way.
    bool ReadAsListed(const TFileIdentity& Listed, TSinks Sinks);
    // Reads the file through, feeding every chunk to Sinks.
    void ReadThrough(TSinks Sinks);
    // Feeds Length bytes at Data to Sinks.
    static void Feed(TSinks Sinks, const uint8_t* Data, int64_t Length);
    // Closes the file and raises mfNoView naming the cause: the errno of a
    // failed read, or 0 for a read that ended before the size.
    [[noreturn]] void FailRead(int Error);
    // The Count bytes at Offset (Count <= one chunk), from the head or the
    // window, reading the window anew when needed. Raises "Would read past End
    // Of File" when they pass the end, FailRead when they can no longer be read.
    const uint8_t* Fetch(int64_t Offset, int64_t Count);

    TReadBuffer& m_buffer;
    TReadOnlyFile m_file;
    std::string m_fileName;
    TFileIdentity m_identity;
    int64_t m_size = 0;
    int64_t m_headLength = 0;       // bytes of the file at the start of the buffer
    int64_t m_windowOffset = 0;     // file offset of the window's first byte
    int64_t m_windowLength = 0;     // 0: the window holds nothing
};
