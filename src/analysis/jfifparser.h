// TJFIFParser examines one file completely while it is being made: it reads the
// file once, takes its size, three check figures and the CRC of its image
// data (analysis/imagedatacrc.h), and scans the JPEG marker
// stream up to the first SOS or EOI; asked to, it then decodes the image data
// (the deep check, analysis/jpegdecodecheck.h). Nothing ever leaves the construction; the
// outcome is told by Result.FStatus, or by Result.FUnreadable for a file that
// could not be read at all.
#pragma once

#include "analysis/readbuffer.h"
#include "analysis/streamhashes.h"
#include "model/jfifheader.h"

#include <cstddef>
#include <string>

class TJFIFParser final {
public:
    // Examines FileName with a buffer of its own.
    explicit TJFIFParser(const std::string& FileName);
    // Examines FileName reading through Buffer, which a worker reuses across
    // files; with DecodeImage also decodes its image data from the same open
    // file. Listed: the file as the search found it, on a local file system,
    // so that a small file is read in one call (TFileMapping). Hashes: the
    // strong hashes to take in the same read (Result.FHashes), reused by the
    // worker like Buffer.
    TJFIFParser(const std::string& FileName, TReadBuffer& Buffer, bool DecodeImage = false,
                const TFileIdentity* Listed = nullptr, TStreamHashes* Hashes = nullptr);

    // Comment text kept per file, all COM segments together, and the most
    // comment strings kept; the rest of the comments is passed over unread,
    // so the memory an examination takes does not depend on the file.
    static constexpr size_t MaxCommentBytes = 65536;
    static constexpr size_t MaxComments = 1024;

    const char* StatusText() const { return Result.StatusText(); }

    // The examination. Result.FUnreadable is set when the file could not be
    // opened or read through (missing, no access, not a regular file, a failed
    // read, shrunk while read); Result then holds only the name, FReadError
    // and, when the file was opened, FIdentity. An empty file opens: it is
    // examined as "Not a JPEG file" of size 0.
    TJFIFHeader Result;

private:
    void Examine(const std::string& FileName, TReadBuffer& Buffer, bool DecodeImage,
                 const TFileIdentity* Listed, TStreamHashes* Hashes) noexcept;
    // Gives Result the decode verdict of a file that is no JPEG file.
    void MarkNotJPEG() noexcept;
    // Keeps only the name and identity in Result and marks it unreadable.
    void MarkUnreadable(const char* Message) noexcept;
};
