// Each line holds the path as given, the examination's status and header
// fields, the size, the three check figures and the CRC-32 of the image data
// (null where there is none) as numbers, and each comment as a hex string
// (comments are raw bytes). A file that cannot be read still gets
// its line, with the reader's message as "header", "unreadable": true, null
// dimensions, size and figures and no header fields, and makes the exit code
// ceAttention, as a damaged file does when decoded.
// With --decode (before the files) each line adds what the deep check found
// (fileentryjson.h, AddDecodeFields), and --hash the strong hashes
// (hashfields.h); "--" ends the options, so a file whose name begins with
// "--" can still be named.
//
// The files are examined side by side, one thread per processor, as the
// window's examination does, and the lines still come out in the order the
// files were named. They are examined a batch at a time, so the lines waiting
// to be written stay few however many files are named.
//
// A signal (interruption.h) stops the examiners before their next file: the
// lines of the files examined until then are printed, then a last line with
// "stopped": true and how many files were not examined.
#include "examinecommand.h"

#include "analysis/jfifparser.h"
#include "clicommand.h"
#include "fileentryjson.h"
#include "hashfields.h"
#include "interruption.h"
#include "jsonwriter.h"
#include "workers/passes/examinationthread.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// What each line carries besides the examination's own fields.
struct TExamineOptions {
    bool Decode = false;
    THashKinds Hashes = 0;
};

// What one examining thread reuses from file to file.
struct TExaminer {
    explicit TExaminer(THashKinds hashes) : Hashes(hashes) {}

    TReadBuffer Buffer;
    TStreamHashes Hashes;
};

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

// Nothing of the file was read: its dimensions, size and figures are null,
// never 0, and no header field is told.
std::string UnreadableLine(const std::string& Path, const TJFIFHeader& h, const TExamineOptions& Options)
{
    TJsonWriter line;
    line.AddString("path", Path)
        .AddNumber("status", h.FStatus)
        .AddString("header", h.Message())
        .AddBool("unreadable", true);
    for (const char* key : {"height", "width", "file_size", "crc32", "checksum", "checksum32k", "image_crc32"})
        line.AddNull(key);
    if (Options.Decode)
        AddDecodeFields(line, &h);
    AddHashFields(line, &h, Options.Hashes);
    return line.Line();
}

std::string ResultLine(const std::string& Path, const TJFIFHeader& h, const TExamineOptions& Options)
{
    if (h.FUnreadable)
        return UnreadableLine(Path, h, Options);
    std::vector<std::string> comments;
    for (const std::string& comment : h.FComments)
        comments.push_back(HexBytes(comment));
    TJsonWriter line;
    line.AddName("path", Path)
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
        .AddNumber("checksum32k", h.FChecksum32K);
    AddImageCRC(line, &h);
    if (Options.Decode)
        AddDecodeFields(line, &h);
    AddHashFields(line, &h, Options.Hashes);
    return line.Line();
}

// Files per batch: enough that starting the batch's threads costs next to
// nothing beside the examinations.
constexpr size_t BatchSize = 1024;

struct TExamined {
    std::string Line;             // empty when a stop came first
    bool NeedsAttention = false;  // unreadable, or decoded and damaged or no JPEG file
};

// Examines Files[first, first + results.size()) side by side, one thread per
// examiner, into results (in file order), until interruption is requested.
void ExamineBatch(const std::vector<std::string>& Files, size_t first, std::vector<TExamined>& results,
                  std::vector<std::unique_ptr<TExaminer>>& examiners, const TExamineOptions& options,
                  const TInterruption& interruption)
{
    std::atomic<size_t> next{0};
    auto examine = [&](TExaminer& examiner) {
        for (size_t i = next++; i < results.size() && !interruption.Requested(); i = next++) {
            const std::string& path = Files[first + i];
            const TJFIFParser parser(path, examiner.Buffer, options.Decode, nullptr,
                                     options.Hashes != 0 ? &examiner.Hashes : nullptr);
            results[i] = {ResultLine(path, parser.Result, options),
                          parser.Result.FUnreadable || parser.Result.DecodeNeedsAttention()};
        }
    };
    // jthread: joined before the results are read, on every way out.
    std::vector<std::jthread> threads;
    for (size_t t = 1; t < examiners.size(); ++t)
        threads.emplace_back(examine, std::ref(*examiners[t]));
    examine(*examiners[0]);
}

} // namespace

int RunExamineCommand(const std::vector<std::string>& Arguments)
{
    size_t first = 0;
    TExamineOptions options;
    for (; first < Arguments.size(); ++first) {
        if (Arguments[first] == "--decode")
            options.Decode = true;
        else if (Arguments[first] == "--hash") {
            const std::optional<THashKinds> kinds =
                ++first < Arguments.size() ? HashKindsFromOption(Arguments[first]) : std::nullopt;
            if (!kinds)
                return ReportUsage("examine");
            options.Hashes = *kinds;
        } else if (Arguments[first] == "--") {
            ++first;
            break;
        } else
            break;
    }
    const std::vector<std::string> Files(Arguments.begin() + long(first), Arguments.end());
    if (Files.empty())
        return ReportUsage("examine");
    std::vector<std::unique_ptr<TExaminer>> examiners(
        std::min<size_t>(TExaminationThread::DefaultExaminers(), Files.size()));
    for (auto& examiner : examiners)
        examiner = std::make_unique<TExaminer>(options.Hashes);
    const TInterruption interruption;
    int exitCode = ceOk;
    int64_t notExamined = 0;
    std::vector<TExamined> results;
    for (size_t first = 0; first < Files.size(); first += BatchSize) {
        results.assign(std::min(BatchSize, Files.size() - first), {});
        ExamineBatch(Files, first, results, examiners, options, interruption);
        for (const TExamined& result : results) {
            if (result.NeedsAttention)
                exitCode = ceAttention;
            notExamined += result.Line.empty();
            std::fwrite(result.Line.data(), 1, result.Line.size(), stdout);
        }
    }
    if (interruption.Requested()) {
        const std::string stopped = TJsonWriter().AddBool("stopped", true).AddNumber("not_examined", notExamined).Line();
        std::fwrite(stopped.data(), 1, stopped.size(), stdout);
        exitCode = ceInterrupted;
    }
    return std::fflush(stdout) == 0 ? exitCode : ceFailed;
}
