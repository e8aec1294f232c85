/*
 * Parses the scan options and examines the directories by one of two paths that share one line
 * formatter. Without duplicate marking and with a read plan, files are examined while the search
 * lists them; otherwise a headless session runs search, examination and optionally duplicate
 * detection to rest. The session path then prints unreadable directories, a JSON line per examined
 * file and a summary, and folds attention, stops and write failures into the exit code.
 */
#include "scancommand.h"

#include "clicommand.h"
#include "directoryfaults.h"
#include "entrylines.h"
#include "fileentryjson.h"
#include "hashfields.h"
#include "interruption.h"
#include "jsonwriter.h"
#include "scansession.h"
#include "scanwhilesearching.h"
#include "searcharguments.h"

#include "workers/algorithms/duplicatefinder.h"
#include "workers/algorithms/sortorder.h"
#include "workers/passes/readerthread.h"

#include <cstdio>
#include <optional>

namespace {

struct TScanOptions {
    TSearchArguments Search;
    TSortOrder SortOrder = soFullPath;
    TDuplicateMode DuplicateMode = dmNone;
    bool Decode = false;
    THashKinds Hashes = 0;
};

TCliSyntax ScanSyntaxFor(TScanOptions& options)
{
    return {SearchForm(options.Search,
                       {
                           {"--sort", "N", "1 name then path, 2 full path (default), 3 size up, 4 size down", "1|2|3|4",
                            opOptional,
                            [&options](const std::string& value) {
                                // Only a single digit is taken: '3' gives code 3, while "12" or an
                                // empty value is refused.
                                const std::optional<TSortOrder> order =
                                    value.size() == 1 ? SortOrderFromCode(value[0] - '0') : std::nullopt;
                                // The scan sorts before it examines, when no file has a status yet.
                                if (!order || *order == soStatus)
                                    return false;
                                options.SortOrder = *order;
                                return true;
                            }},
                           {"--duplicates", "M", "mark duplicates by name or by size (default none)",
                            "none|name|size", opOptional,
                            [&options](const std::string& value) {
                                // Names match exactly; any other value refuses the command line.
                                const std::pair<const char*, TDuplicateMode> modes[] = {
                                    {"none", dmNone}, {"name", dmByName}, {"size", dmBySize}};
                                for (const auto& [name, mode] : modes)
                                    if (value == name) {
                                        options.DuplicateMode = mode;
                                        return true;
                                    }
                                return false;
                            }},
                           SwitchOption("--decode", DecodeFieldsHelp, options.Decode),
                           HashOption(options.Hashes),
                       })};
}

} // namespace

TCliSyntax ScanSyntax()
{
    return DescribedSyntax<TScanOptions, ScanSyntaxFor>();
}

int RunScanCommand(const std::vector<std::string>& Arguments)
{
    // Usage errors return before any directory is touched.
    TScanOptions options;
    if (!ParseCliArguments(ScanSyntaxFor(options), Arguments))
        return ReportUsage("scan");
    if (!SearchDirectoriesExist(options.Search))
        return ceFailed;

    const TInterruption interruption;
    // No list is loaded, so the lines use the check kind of default pipeline settings.
    const TListCheckKind listCheckKind = TPipelineSettings{}.FListCheckKind;
    // The one formatter both paths print with: the entry's fields, then the requested hash fields,
    // as one line appended to text.
    const TAppendEntryLine appendLine = [&](const TFileEntry& entry, std::string& text) {
        TJsonWriter line = FileEntryJson(entry, listCheckKind, options.Decode);
        AddHashFields(line, entry.Header.get(), options.Hashes);
        line.AppendLine(text);
    };
    // Nothing but the lines follows the examination: it may start before
    // the search ends, unless duplicates are to be marked on the whole list.
    if (options.DuplicateMode == dmNone)
        if (const std::optional<TReadPlan> plan = PlanListedReading(options.Search.Dirs)) {
            // Reached only when PlanListedReading gave a plan; otherwise the whole-pipeline path
            // below runs.
            const TScanWhileSearching scan{{options.Search.Dirs, options.Search.Pattern, options.Search.Recurse,
                                            TReaderThread::DefaultListingThreads()},
                                           options.SortOrder,
                                           options.Decode,
                                           options.Hashes};
            TFileList files;
            const int exitCode = ScanWhileSearching(scan, *plan, interruption, appendLine, files);
            // The files are kept until exit, which frees them at once.
            LeaveToExit(std::move(files));
            return exitCode;
        }

    TScanSession session;
    session.FollowUser(interruption);
    // Settings must be in place before Search, which runs sort, verification and examination with
    // them.
    session.Settings().FRecurse = options.Search.Recurse;
    session.Settings().FSortOrder = options.SortOrder;
    session.SetDecodeImages(options.Decode);
    session.SetHashKinds(options.Hashes);
    session.Search(options.Search.Dirs, options.Search.Pattern);
    // After a stop the files are partly examined, so no duplicate pass runs.
    if (options.DuplicateMode != dmNone && !session.Stopped())
        session.DetectDuplicates(options.DuplicateMode);

    std::string out;
    // Unreadable directories are printed first and make the exit code ceAttention.
    int exitCode = AppendUnreadableDirectories(session, out) > 0 ? ceAttention : ceOk;
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
    int64_t notExamined = 0;
    for (const auto& entry : session.Files()) {
        // A stop leaves files unexamined: they are counted, not listed.
        if (!entry->Header)
            ++notExamined;
        else if (ScanNeedsAttention(*entry))
            exitCode = ceAttention;
    }
    // A false written turns the exit code into ceFailed below.
    const bool written = PrintExaminedEntryLines(session.Files(), appendLine);
    TJsonWriter summary;
    summary.AddNumber("duplicates", session.DuplicateCount());
    if (session.Stopped()) {
        // A stop overrides attention: ceInterrupted, with the count of files not reached.
        summary.AddBool("stopped", true).AddNumber("not_examined", notExamined);
        exitCode = ceInterrupted;
    }
    out += summary.Line();
    std::fwrite(out.data(), 1, out.size(), stdout);
    // A failed flush or line write gives ceFailed over any other code.
    return std::fflush(stdout) == 0 && written ? exitCode : ceFailed;
}
