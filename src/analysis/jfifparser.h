// TJFIFParser examines one file completely while it is being made: it reads the
// file once, takes its size and three check figures, and scans the JPEG marker
// stream up to the first SOS or EOI. Nothing ever leaves the construction; the
// outcome is told by Result.FStatus.
#pragma once

#include "analysis/readbuffer.h"
#include "model/jfifheader.h"

#include <string>

class TJFIFParser final {
public:
    // Examines FileName with a buffer of its own.
    explicit TJFIFParser(const std::string& FileName);
    // Examines FileName reading through Buffer, which a worker reuses across files.
    TJFIFParser(const std::string& FileName, TReadBuffer& Buffer);

    const char* StatusText() const { return Result.StatusText(); }

    // True when the file could not be opened or read through (missing, no
    // access, not a regular file, a failed read). Result then holds only the
    // name and status 1. An empty file opens: it is examined as "Not a JPEG
    // file" of size 0.
    bool OpenFailed() const { return m_openFailed; }

    TJFIFHeader Result;

private:
    void Examine(const std::string& FileName, TReadBuffer& Buffer) noexcept;

    bool m_openFailed = false;
};
