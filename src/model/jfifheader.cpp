#include "model/jfifheader.h"

const char* TJFIFHeader::StatusText() const
{
    return FStatus < jsStatusCount ? StatusMessages[FStatus].Text : "";
}

std::string TJFIFHeader::Message() const
{
    return FUnreadable ? FReadError : std::string(StatusText());
}
