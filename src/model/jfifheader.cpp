#include "model/jfifheader.h"

const char* const StatusMessages[jsStatusCount] = {
    "File header OK",
    "Not a JPEG file",
    "Premature EOF in JPEG file",
    "Erroneous JPEG marker length",
    "Bogus SOF marker length",
    "Expected SOI marker first",
};

const char* TJFIFHeader::StatusText() const
{
    return FStatus < jsStatusCount ? StatusMessages[FStatus] : "";
}

std::string TJFIFHeader::Message() const
{
    return FUnreadable ? FReadError : std::string(StatusText());
}
