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

    TJFIFHeader Result;
};
