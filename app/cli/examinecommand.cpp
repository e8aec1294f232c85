// Each line holds the path as given, the examination's status and header
// fields, the size and the three check figures as numbers, and each comment as
// a hex string (comments are raw bytes). A file that cannot be read still gets
// its line, with status 1, and makes the exit code 1.
#include "examinecommand.h"

#include "analysis/jfifparser.h"
#include "clicommand.h"
#include "jsonwriter.h"

#include <cstdio>

namespace {

std::string HexBytes(const std::string& Bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * Bytes.size());
    for (const unsigned char c : Bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

std::string ResultLine(const std::string& Path, const TJFIFHeader& h)
{
    std::vector<std::string> comments;
    for (const std::string& comment : h.FComments)
        comments.push_back(HexBytes(comment));
    return TJsonWriter()
        .AddString("path", Path)
        .AddNumber("status", h.FStatus)
        .AddNumber("height", h.FHeight)
        .AddNumber("width", h.FWidth)
        .AddNumber("components", h.FComponents)
        .AddNumber("precision", h.FPrecision)
        .AddNumber("process", h.FProcess)
        .AddStringArray("comments", comments)
        .AddBool("has_jfif", h.FHasJFIF)
        .AddBool("has_thumbnail", h.FHasThumbnail)
        .AddNumber("thumbnail_size", h.FThumbnailSize)
        .AddNumber("density_units", h.FDensityUnits)
        .AddNumber("x_density", h.FXDensity)
        .AddNumber("y_density", h.FYDensity)
        .AddBool("has_adobe", h.FHasAdobe)
        .AddNumber("adobe_version", h.FAdobeVersion)
        .AddNumber("adobe_transform", h.FAdobeTransform)
        .AddBool("junk_before_marker", h.FJunkBeforeMarker)
        .AddNumber("file_size", h.FFileSize)
        .AddNumber("crc32", h.FCRC32)
        .AddNumber("checksum", h.FChecksum)
        .AddNumber("checksum32k", h.FChecksum32K)
        .Line();
}

} // namespace

int RunExamineCommand(const std::vector<std::string>& Files)
{
    if (Files.empty())
        return ReportUsage("examine");
    TReadBuffer buffer;
    int exitCode = ceSuccess;
    for (const std::string& path : Files) {
        const TJFIFParser parser(path, buffer);
        if (parser.OpenFailed())
            exitCode = ceFileError;
        const std::string line = ResultLine(path, parser.Result);
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? exitCode : ceFileError;
}
