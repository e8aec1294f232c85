/*
 * Turns examination results into user text: a read error or status text, and a verdict name or
 * damage summary.
 */
#include "model/jfifheader.h"

#include <cstdio>

const char* TJFIFHeader::StatusText() const
{
    // A code past the catalogue yields an empty text.
    return FStatus < jsStatusCount ? StatusMessages[FStatus].Text : "";
}

std::string TJFIFHeader::Message() const
{
    return FUnreadable ? FReadError : std::string(StatusText());
}

const char* const DecodeVerdictNames[dvVerdictCount] = {
    "clean",
    "irregular",
    "damaged",
    "not decodable",
    "not a JPEG",
};

const char* TDecodeResult::VerdictName() const
{
    return Verdict < dvVerdictCount ? DecodeVerdictNames[Verdict] : "";
}

std::string TDecodeResult::Summary() const
{
    // Zero rows falls back to the name, so the percentage below never divides by zero.
    if (Verdict != dvDamaged || ImageRows <= 0)
        return VerdictName();
    // Rounded down, so a picture short of one row never reads 100% intact.
    const int64_t percent = int64_t(IntactRows) * 100 / ImageRows;
    char text[96];
    std::snprintf(text, sizeof text, "damaged from row %d of %d, %d%% intact", int(IntactRows), int(ImageRows),
                  int(percent));
    return text;
}
