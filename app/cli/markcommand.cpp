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
#include <utility>

namespace {

// What --action names: a marking action on the bad files, or none for the
// files paired with a line of another name, which take that line's name.
struct TActionWord {
    const char* Name;
    std::optional<TMarkAction> Mark;
};
constexpr TActionWord ActionWords[] = {
    {"rename", maRenameToBad}, {"add-bad", maAddBad}, {"delete", maDelete}, {"trash", maTrash},
    {"rename-to-list", std::nullopt},  // the help and the usage line list them in this order
};
const char* const ResultNames[] = {"changed", "would change", "unchanged", "skipped"};

struct TMarkOptions {
    TListCommandOptions List;
    const TActionWord* Action = nullptr;  // once given
    bool Yes = false;
    bool Force = false;  // act even when every file differs from the list
};

TCliSyntax MarkSyntaxFor(TMarkOptions& options)
{
    const auto action = [&options](const TActionWord& word, TOptionPlace place, const char* help) {
        return TCliOption{"--action", word.Name, help, "", place, [&options](const std::string& value) {
                              options.Action = nullptr;
                              for (const TActionWord& known : ActionWords)
                                  if (value == known.Name)
                                      options.Action = &known;
                              return options.Action != nullptr;
                          }};
    };
    std::vector<TCliOption> own{
        action(ActionWords[0], opRequired, "rename to *.BAD (photo.jpg becomes photo.BAD)"),
        action(ActionWords[1], opRequired, "add .BAD to the name (photo.jpg becomes photo.jpg.BAD)"),
        action(ActionWords[2], opRequired,
               "delete the file for good: it does not go to the Trash\n"
               "(write-protected files stay)"),
        action(ActionWords[3], opRequired,
               "move the file to the user's Trash, where the desktop's file manager\n"
               "can restore it (the home Trash, or the one at the top of the file\n"
               "system the file is on; write-protected files stay)"),
        action(ActionWords[4], opRequired,
               "give each renamed or metadata-changed file its line's name, in the\n"
               "folder where it is, never in place of another file (swapped names go\n"
               "through a temporary name); names with control characters or text\n"
               "direction overrides, starting with a dot or outside the pattern are\n"
               "refused (one line per file)"),
        SwitchOption("--yes", "act; without it, only tell what would be done", options.Yes),
        SwitchOption("--force",
                     "act even when every examined file with a line differs from it (at\n"
                     "least three): such a list is likely of another kind (--kind) or\n"
                     "layout (--layout), so without --force --yes then refuses (exit 2)",
                     options.Force),
    };
    for (TCliOption& option : ListReadOptions(options.List))
        own.push_back(std::move(option));
    own.push_back(SwitchOption("--decode", DecodeBadHelp, options.List.Decode));
    TCliForm form = SearchForm(options.List.Search, std::move(own));
    form.Finish = [&options] { return FinishListRead(options.List); };
    return {form};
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

TCliSyntax MarkSyntax()
{
    return DescribedSyntax<TMarkOptions, MarkSyntaxFor>();
}

int RunMarkCommand(const std::vector<std::string>& Arguments)
{
    TMarkOptions options;
    if (!ParseCliArguments(MarkSyntaxFor(options), Arguments))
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
