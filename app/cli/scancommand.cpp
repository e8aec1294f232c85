#include "scancommand.h"

#include "clicommand.h"
#include "directoryfaults.h"
#include "fileentryjson.h"
#include "hashfields.h"
#include "interruption.h"
#include "jsonwriter.h"
#include "scansession.h"
#include "searcharguments.h"

#include "workers/algorithms/duplicatefinder.h"
#include "workers/algorithms/sortorder.h"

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

// Fills options from the arguments; false on anything it does not know.
bool ParseScanArguments(const std::vector<std::string>& arguments, TScanOptions& options)
{
    return WalkSearchArguments(arguments, options.Search, [&](const std::string& option, TOptionValue& value) {
        std::string text;
        if (option == "--decode") {
            options.Decode = true;
            return true;
        }
        if (option == "--hash" && value.Take(text)) {
            const std::optional<THashKinds> kinds = HashKindsFromOption(text);
            options.Hashes = kinds.value_or(0);
            return kinds.has_value();
        }
        if (option == "--sort" && value.Take(text)) {
            const std::optional<TSortOrder> order =
                text.size() == 1 ? SortOrderFromCode(text[0] - '0') : std::nullopt;
            // The scan sorts before it examines, when no file has a status yet.
            if (!order || *order == soStatus)
                return false;
            options.SortOrder = *order;
            return true;
        }
        if (option == "--duplicates" && value.Take(text)) {
            if (text == "none")
                options.DuplicateMode = dmNone;
            else if (text == "name")
                options.DuplicateMode = dmByName;
            else if (text == "size")
                options.DuplicateMode = dmBySize;
            else
                return false;
            return true;
        }
        return false;
    });
}

} // namespace

int RunScanCommand(const std::vector<std::string>& Arguments)
{
    TScanOptions options;
    if (!ParseScanArguments(Arguments, options))
        return ReportUsage("scan");
    if (!SearchDirectoriesExist(options.Search))
        return ceFailed;

    const TInterruption interruption;
    TScanSession session;
    session.FollowUser(interruption);
    session.Settings().FRecurse = options.Search.Recurse;
    session.Settings().FSortOrder = options.SortOrder;
    session.SetDecodeImages(options.Decode);
    session.SetHashKinds(options.Hashes);
    session.Search(options.Search.Dirs, options.Search.Pattern);
    if (options.DuplicateMode != dmNone && !session.Stopped())
        session.DetectDuplicates(options.DuplicateMode);

    std::string out;
    int exitCode = AppendUnreadableDirectories(session, out) > 0 ? ceAttention : ceOk;
    int64_t notExamined = 0;
    for (const auto& entry : session.Files()) {
        // A stop leaves files unexamined: they are counted, not listed.
        if (!entry->Header) {
            ++notExamined;
            continue;
        }
        if (entry->Status == fsUnreadable || entry->Status == fsDamaged || entry->Header->DecodeNeedsAttention())
            exitCode = ceAttention;
        TJsonWriter line = FileEntryJson(*entry, session.Settings().FListCheckKind, options.Decode);
        AddHashFields(line, entry->Header.get(), options.Hashes);
        line.AppendLine(out);
        if (out.size() >= 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    TJsonWriter summary;
    summary.AddNumber("duplicates", session.DuplicateCount());
    if (session.Stopped()) {
        summary.AddBool("stopped", true).AddNumber("not_examined", notExamined);
        exitCode = ceInterrupted;
    }
    out += summary.Line();
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? exitCode : ceFailed;
}
