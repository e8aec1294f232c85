// Where the index is and where its paths start from: index/indexplace.h.
//
// Each line: "path", "change" and, for a file the index holds, the figures it
// keeps (the good ones, for rot and damage), when it was last found good and,
// when it was decoded, its verdict; a moved file adds "moved_from", a missing
// folder "files" (how many of its files were indexed).
#include "checkcommand.h"

#include "clicommand.h"
#include "directoryfaults.h"
#include "interruption.h"
#include "jsonwriter.h"
#include "progressline.h"
#include "searcharguments.h"

#include "index/indexcheck.h"
#include "index/indexplace.h"
#include "model/jfifheader.h"
#include "workers/passes/readerthread.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

// The parsed check options. PolicyGiven makes --percent, --older-than and --budget exclusive,
// because SetRereadPolicy refuses any of them after the first.
struct TCheckOptions {
    TSearchArguments Search;
    std::string IndexFile;
    TRereadPolicy Policy;
    bool PolicyGiven = false;
    bool Decode = false;
};

// "30d", "10m", "90s", "12h" or "2w" in nanoseconds; nullopt for anything else.
std::optional<int64_t> DurationNs(const std::string& text)
{
    char* end = nullptr;
    const long long count = std::strtoll(text.c_str(), &end, 10);
    // Requires digits, a non-negative count and exactly one character after them: "30d" passes,
    // while "30", "d", "30dd" and "-1h" fail.
    if (end == text.c_str() || count < 0 || std::string(end).size() != 1)
        return std::nullopt;
    int64_t seconds = 0;
    switch (*end) {
    case 's': seconds = 1; break;
    case 'm': seconds = 60; break;
    case 'h': seconds = 3600; break;
    case 'd': seconds = 86400; break;
    case 'w': seconds = 7 * 86400; break;
    default: return std::nullopt;
    }
    // Beyond a century is no budget or age anyone means; it would overflow.
    if (count > 36500LL * 86400 / seconds)
        return std::nullopt;
    // For "30d": 30 * 86400 * 1000000000 = 2592000000000000 ns.
    return int64_t(count) * seconds * 1000000000;
}

// Sets the one way of choosing the re-reads to kind; false for a second
// way or a value that is no duration.
bool SetRereadPolicy(TCheckOptions& options, TRereadPolicy::TKind kind, const std::string& text)
{
    // The second policy option given fails the parse, whichever of the three it is.
    if (options.PolicyGiven)
        return false;
    // The option is marked as given before its value is checked, so even an invalid value takes
    // the one place.
    options.PolicyGiven = true;
    options.Policy.Kind = kind;
    if (kind == TRereadPolicy::rkPercent) {
        char* end = nullptr;
        const long percent = std::strtol(text.c_str(), &end, 10);
        // Percent is stored before the range check; "50%" or "150" returns false, which fails the
        // option.
        options.Policy.Percent = int(percent);
        return end != text.c_str() && *end == '\0' && percent >= 0 && percent <= 100;
    }
    const std::optional<int64_t> duration = DurationNs(text);
    (kind == TRereadPolicy::rkOlderThan ? options.Policy.AgeNs : options.Policy.BudgetNs) = duration.value_or(0);
    return duration.has_value();
}

TCliSyntax CheckSyntaxFor(TCheckOptions& options)
{
    // Builds the option for one policy flag. Each captures options by reference and its own kind
    // by value, so all three write into the same TCheckOptions.
    const auto policy = [&options](const char* name, const char* value, TOptionPlace place,
                                   TRereadPolicy::TKind kind, const char* help) {
        return TCliOption{name, value, help, "", place, [&options, kind](const std::string& text) {
                              return SetRereadPolicy(options, kind, text);
                          }};
    };
    // The check's own options are added to the form SearchForm builds from options.Search.
    return {SearchForm(
        options.Search,
        {
            {"--index", "FILE",
             "the index (default .quillon-index.sqlite in the collection's top folder:\n"
             "the directory named, or the folder all of them share)",
             "", opOptional,
             [&options](const std::string& value) {
                 options.IndexFile = value;
                 // An empty FILE fails the option.
                 return !value.empty();
             }},
            policy("--percent", "N", opOptional, TRereadPolicy::rkPercent,
                   "re-read the N% of the unchanged files verified longest ago (0: none)"),
            policy("--older-than", "D", opOr, TRereadPolicy::rkOlderThan,
                   "re-read the unchanged files not verified for D (30d, 12h, 2w)"),
            policy("--budget", "D", opOr, TRereadPolicy::rkBudget,
                   "re-read unchanged files oldest first until D has passed (10m, 1h)\n"
                   "(without any of these, every file is re-read)"),
            SwitchOption("--decode", "decode every file read, not only the changed ones, and add decode to its line",
                         options.Decode),
        })};
}

// "2026-05-01T12:00:00Z" for a time in ns since the epoch. Nearly every
// line of a check shows the same time, the check's own, so the last text is
// kept rather than made again for each of the files.
class TUtcTexts final {
public:
    // Returns a reference to the cached text, which the next call for a different second
    // overwrites, so the text must be used before then.
    const std::string& Of(int64_t ns)
    {
        // Whole seconds decide the cache: two times within the same second share one text.
        const std::time_t seconds = std::time_t(ns / 1000000000);
        // The empty test covers the first call, when m_seconds 0 would otherwise match a time at
        // the epoch itself.
        if (m_text.empty() || seconds != m_seconds) {
            std::tm utc{};
            gmtime_r(&seconds, &utc);
            char text[32];
            // The formatted text is 20 characters and fits the 32-byte buffer.
            std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
            m_seconds = seconds;
            m_text = text;
        }
        return m_text;
    }

private:
    std::time_t m_seconds = 0;
    std::string m_text;
};

// The record's figures are added only when the index holds a record for the path. decode is added
// only for a file decoded in this check that has a verdict.
std::string ReportLine(const TCheckReport& report, TUtcTexts& times)
{
    TJsonWriter line;
    line.AddName("path", report.Path).AddString("change", ChangeNames[report.Change]);
    if (!report.MovedFrom.empty())
        line.AddName("moved_from", report.MovedFrom);
    if (report.FolderFiles > 0)
        line.AddNumber("files", report.FolderFiles);
    if (const TIndexRecord* record = report.Record) {
        const TContentFigures& f = record->Figures;
        line.AddNumber("file_size", record->Stat.Size)
            .AddNumber("crc32", f.CRC32)
            .AddNumber("checksum", f.Checksum)
            .AddNumber("checksum32k", f.Checksum32K);
        // A file without image data has no image CRC and prints null, so every record line carries
        // the member.
        if (f.ImageCRC32)
            line.AddNumber("image_crc32", *f.ImageCRC32);
        else
            line.AddNull("image_crc32");
        line.AddString("sha256", f.SHA256).AddNumber("width", f.Width).AddNumber("height", f.Height);
        if (report.Decoded && f.Decode)
            line.AddString("decode", DecodeVerdictNames[*f.Decode]);
        line.AddString("last_good", times.Of(record->LastGoodNs));
    }
    return line.Line();
}

} // namespace

TCliSyntax CheckSyntax()
{
    return DescribedSyntax<TCheckOptions, CheckSyntaxFor>();
}

int RunCheckCommand(const std::vector<std::string>& Arguments)
{
    TCheckOptions options;
    // A parse error prints check's usage to standard error and exits with ceFailed.
    if (!ParseCliArguments(CheckSyntaxFor(options), Arguments))
        return ReportUsage("check");
    // A named directory that does not exist ends the run with ceFailed before the index is
    // touched.
    if (!SearchDirectoriesExist(options.Search))
        return ceFailed;

    // Listing uses the reader thread's default number of listing threads; the index file, the
    // policy and the decode flag come from the options.
    const TCheckRequest request = CheckRequestFor({options.Search.Dirs, options.Search.Pattern, options.Search.Recurse,
                                                   TReaderThread::DefaultListingThreads()},
                                                  options.IndexFile, options.Policy, options.Decode);

    const TInterruption interruption;
    TProgressLine progressLine;
    std::string out;
    TUtcTexts times;
    // Writes out and empties the buffer without flushing stdout; the end of the run does that.
    const auto flush = [&out] {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    };
    TIndexCheck check(
        request,
        [&](const TCheckReport& report) {
            out += ReportLine(report, times);
            // Lines are gathered until 64 KiB (1 << 16 bytes) before a write, so a check of many
            // files does not write once per line.
            if (out.size() >= 1 << 16)
                flush();
        },
        [&interruption] { return interruption.Requested(); },
        [&progressLine](const TByteProgress& progress) { progressLine.Show(progress.Snapshot()); });
    TCheckSummary summary;
    // A thrown error clears the progress line and writes the lines gathered so far before the
    // message.
    try {
        summary = check.Run();
    } catch (const std::exception& error) {
        progressLine.Clear();
        flush();
        std::fprintf(stderr, "quillon-cli: %s\n", error.what());
        return ceFailed;
    }
    progressLine.Clear();
    // When none of the indexed files is found, the run fails with a message instead of reporting
    // every file as missing.
    if (summary.Offline) {
        std::fprintf(stderr,
                     "quillon-cli: none of the %lld indexed files was found: is the disk mounted? "
                     "The index %s is left as it was\n",
                     static_cast<long long>(summary.Indexed), request.IndexFile.c_str());
        return ceFailed;
    }
    // Unreadable directories add their lines and make the run need attention, and so does any rot,
    // damage, missing or unreadable file. Any other change alone leaves ceOk.
    int exitCode = AppendUnreadableDirectories(summary.UnreadableDirectories, out) > 0 ? ceAttention : ceOk;
    for (const TChange change : {chRot, chDamaged, chMissing, chUnreadable})
        if (summary.Counts[change] > 0)
            exitCode = ceAttention;
    TJsonWriter line;
    line.AddNumber("indexed", summary.Indexed).AddNumber("reread", summary.Reread);
    for (int change = 0; change < chChangeCount; ++change)
        line.AddNumber(ChangeNames[change], summary.Counts[change]);
    // budget_spent is printed only under --budget, the one policy it belongs to.
    if (options.Policy.Kind == TRereadPolicy::rkBudget)
        line.AddBool("budget_spent", summary.BudgetSpent);
    line.AddBool("stopped", summary.Stopped);
    out += line.Line();
    flush();
    // Stopping outranks every finding: an interrupted check exits with ceInterrupted even when rot
    // was found.
    if (summary.Stopped)
        exitCode = ceInterrupted;
    // A failed final flush turns any result into ceFailed.
    return std::fflush(stdout) == 0 ? exitCode : ceFailed;
}
