// The bad files are found exactly as verify finds them (same options, same
// pipeline), and handled by MarkFiles (RenameToListNames for the files found
// under another name), the walk the window's marker thread
// runs, so a script sees what the window would do. The walk re-checks each
// file against its examination before acting; what it skipped, and why, is
// what this command is for, so every bad file gets its line.
#include "markcommand.h"

#include "clicommand.h"
#include "directoryfaults.h"
#include "interruption.h"
#include "jsonwriter.h"
#include "listcommandoptions.h"

#include "lists/markfiles.h"
#include "lists/renametolist.h"
#include "workers/algorithms/wildcard.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// What --action names: a marking action on the bad files, or none for the
// files paired with a line of another name, which take that line's name.
struct TActionWord {
    const char* Name;
    std::optional<TMarkAction> Mark;
};
constexpr TActionWord ActionWords[] = {
    {"rename", maRenameToBad}, {"add-bad", maAddBad}, {"delete", maDelete}, {"trash", maTrash},
    {"rename-to-list", std::nullopt},
};
const char* const ResultNames[] = {"changed", "would change", "unchanged", "skipped"};

struct TMarkOptions {
    TListCommandOptions List;
    const TActionWord* Action = nullptr;  // once given
    bool Yes = false;
    bool Force = false;  // act even when every file differs from the list
};

bool ParseMarkArguments(const std::vector<std::string>& arguments, TMarkOptions& options)
{
    auto takeOption = [&](const std::string& option, TOptionValue& value) {
        std::string text;
        if (option == "--yes" || option == "--force") {
            (option == "--yes" ? options.Yes : options.Force) = true;
            return true;
        }
        if (option != "--action" || !value.Take(text))
            return false;
        options.Action = nullptr;
        for (const TActionWord& word : ActionWords)
            if (text == word.Name)
                options.Action = &word;
        return options.Action != nullptr;
    };
    return ParseListCommandArguments(arguments, lcMark, options.List, takeOption) && options.Action != nullptr;
}

std::string OutcomeLine(const TMarkOutcome& outcome, const TActionWord& action)
{
    TJsonWriter line;
    line.AddName("path", outcome.Path + '/' + outcome.Name)
        .AddName("name", outcome.Name)
        .AddString("action", action.Name)
        .AddString("result", ResultNames[outcome.Result]);
    if (outcome.NewName.empty())
        line.AddNull("new_name");
    else
        line.AddName("new_name", outcome.NewName);
    if (outcome.Reason == mkNone)
        line.AddNull("reason");
    else
        line.AddString("reason", outcome.ReasonText());
    return line.Line();
}

} // namespace

int RunMarkCommand(const std::vector<std::string>& Arguments)
{
    TMarkOptions options;
    if (!ParseMarkArguments(Arguments, options))
        return ReportUsage("mark");
    if (!SearchDirectoriesExist(options.List.Search))
        return ceFailed;
    // A signal stops the search, then the walk before its next file: files
    // verified only in part are never acted on.
    const TInterruption interruption;
    TScanSession session;
    session.FollowUser(interruption);
    if (!LoadListAndSearch(options.List, session))
        return ceFailed;

    // Counted before the walk: deletions unlink lines from their files.
    int64_t unreadable = 0;
    int64_t unlisted = 0;
    int64_t ambiguous = 0;
    for (const auto& entry : session.Files()) {
        unreadable += entry->Status == fsUnreadable;
        unlisted += entry->Status == fsUnlisted;
        ambiguous += entry->Status == fsAmbiguous;
    }
    int64_t missing = 0;
    for (const auto& line : session.Checks())
        missing += line.Entry->FileIndex == -1;

    const TActionWord& action = *options.Action;
    const bool renameToList = !action.Mark;
    const TMarkMode mode = options.Yes ? mmAct : mmDryRun;
    // A list of another kind or layout makes every photo differ from it; the
    // files are then no evidence of damage, and acting would take them all.
    if (const int64_t suspect = renameToList ? 0 : WholeListMismatch(session.Files())) {
        std::fprintf(stderr,
                     "quillon-cli mark: all %lld examined files with a line differ from it: the list may be "
                     "of another kind or layout (see --kind and --layout)\n",
                     static_cast<long long>(suspect));
        if (mode == mmAct && !options.Force) {
            std::fprintf(stderr, "quillon-cli mark: nothing was changed; give --force to act on them all\n");
            return ceFailed;
        }
    }
    const std::vector<TMarkOutcome> outcomes =
        interruption.Requested() ? std::vector<TMarkOutcome>{}
        : renameToList
            ? RenameToListNames(
                  session.Files(), session.Checks(), FilesToRenameToList(session.Files(), session.Checks()),
                  [&](std::string_view name) { return WildcardMatch(options.List.Search.Pattern, name); }, mode)
            : MarkFiles(session.Files(), session.Checks(), *action.Mark,
                        session.Settings().FListCheckKind, [&interruption] { return interruption.Requested(); },
                        mode);
    int64_t counts[4] = {};
    std::string out;
    const int64_t unreadableDirectories = AppendUnreadableDirectories(session, out);
    for (const TMarkOutcome& outcome : outcomes) {
        ++counts[outcome.Result];
        out += OutcomeLine(outcome, action);
        if (out.size() >= 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    TJsonWriter summary;
    summary.AddNumber(renameToList ? "pairs" : "bad", int64_t(outcomes.size()))
        .AddNumber("changed", counts[mrChanged])
        .AddNumber("would_change", counts[mrWouldChange])
        .AddNumber("unchanged", counts[mrUnchanged])
        .AddNumber("skipped", counts[mrSkipped])
        .AddNumber("unreadable", unreadable)
        .AddNumber("unlisted", unlisted)
        .AddNumber("ambiguous", ambiguous)
        .AddNumber("missing", missing);
    if (interruption.Requested())
        summary.AddBool("stopped", true);
    summary.AppendLine(out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return ceFailed;
    if (interruption.Requested())
        return ceInterrupted;
    const bool attention =
        counts[mrWouldChange] + counts[mrSkipped] + unreadable + unlisted + ambiguous + missing + unreadableDirectories > 0;
    return attention ? ceAttention : ceOk;
}
