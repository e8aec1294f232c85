// The bad files are found exactly as verify finds them (same options, same
// pipeline), and handled by MarkFiles, the walk the window's marker thread
// runs, so a script sees what the window would do. The walk re-checks each
// file against its examination before acting; what it skipped, and why, is
// what this command is for, so every bad file gets its line.
#include "markcommand.h"

#include "clicommand.h"
#include "jsonwriter.h"
#include "listcommandoptions.h"

#include "lists/markfiles.h"

#include <cstdio>

namespace {

const char* const MarkHelp =
    "Verifies the files of the directories against a verification list, as\n"
    "verify does, then renames or deletes every bad file (size, dimensions or\n"
    "check figure differ). A file is only touched while its name still holds the\n"
    "very file that was examined. Without --yes nothing changes.\n"
    "\n"
    "  --action rename   rename to *.BAD (photo.jpg becomes photo.BAD)\n"
    "  --action add-bad  add .BAD to the name (photo.jpg becomes photo.jpg.BAD)\n"
    "  --action delete   delete the file (write-protected files stay)\n"
    "  --yes             act; without it, only tell what would be done\n"
    "  --list FILE, --layout, --kind, --no-dimensions, --no-check-figure,\n"
    "  --no-spaced-names, --no-size-check, --no-recurse, --pattern: as for verify\n"
    "\n"
    "Prints one JSON line per bad file (path, name, action, result: \"changed\",\n"
    "\"would change\", \"unchanged\" or \"skipped\", new_name, reason) and a summary.\n"
    "\n"
    "Exit codes:\n"
    "  0  nothing needs attention: every bad file was dealt with\n"
    "  1  something needs attention: a bad file skipped or left (always so\n"
    "     without --yes when a file is bad), an unreadable or unlisted file,\n"
    "     a list line without its file\n"
    "  2  the command could not do its job: bad usage, a list that cannot be\n"
    "     read or yields no lines, a directory that does not exist\n";

const char* const ActionNames[] = {"rename", "add-bad", "delete"};
const char* const ResultNames[] = {"changed", "would change", "unchanged", "skipped"};

struct TMarkOptions {
    TListCommandOptions List;
    int Action = -1;  // a TMarkAction once given
    bool Yes = false;
};

bool ParseMarkArguments(const std::vector<std::string>& arguments, TMarkOptions& options)
{
    auto takeOption = [&](const std::string& option, TOptionValue& value) {
        std::string text;
        if (option == "--yes") {
            options.Yes = true;
            return true;
        }
        if (option != "--action" || !value.Take(text))
            return false;
        options.Action = -1;
        for (int action = maRenameToBad; action <= maDelete; ++action)
            if (text == ActionNames[action])
                options.Action = action;
        return options.Action >= 0;
    };
    return ParseListCommandArguments(arguments, lcMark, options.List, takeOption) && options.Action >= 0;
}

// --help or --version among the options (not after "--"): which, or null.
const char* InfoRequest(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "--version")
            return argument.c_str();
    }
    return nullptr;
}

std::string OutcomeLine(const TMarkOutcome& outcome, TMarkAction action)
{
    TJsonWriter line;
    line.AddString("path", outcome.Path + '/' + outcome.Name)
        .AddString("name", outcome.Name)
        .AddString("action", ActionNames[action])
        .AddString("result", ResultNames[outcome.Result]);
    if (outcome.NewName.empty())
        line.AddNull("new_name");
    else
        line.AddString("new_name", outcome.NewName);
    if (outcome.Reason == mkNone)
        line.AddNull("reason");
    else
        line.AddString("reason", outcome.ReasonText());
    return line.Line();
}

} // namespace

int RunMarkCommand(const std::vector<std::string>& Arguments)
{
    if (const char* request = InfoRequest(Arguments)) {
        if (std::string_view(request) == "--version")
            std::printf("quillon-cli %s\n", QUILLON_VERSION);
        else
            std::printf("usage: quillon-cli mark %s\n\n%s", MarkCommandArguments, MarkHelp);
        return std::fflush(stdout) == 0 ? ceSuccess : ceFileError;
    }
    TMarkOptions options;
    if (!ParseMarkArguments(Arguments, options))
        return ReportUsage("mark");
    TScanSession session;
    if (!LoadListAndSearch(options.List, session))
        return ceUsage;

    // Counted before the walk: deletions unlink lines from their files.
    int64_t unreadable = 0;
    int64_t unlisted = 0;
    for (const auto& entry : session.Files()) {
        unreadable += entry->Status == fsUnreadable;
        unlisted += entry->Status == fsUnlisted;
    }
    int64_t missing = 0;
    for (const auto& line : session.Checks())
        missing += line.Entry->FileIndex == -1;

    const auto action = TMarkAction(options.Action);
    const std::vector<TMarkOutcome> outcomes = MarkFiles(
        session.Files(), session.Checks(), action, [] { return false; }, options.Yes ? mmAct : mmDryRun);
    int64_t counts[4] = {};
    std::string out;
    for (const TMarkOutcome& outcome : outcomes) {
        ++counts[outcome.Result];
        out += OutcomeLine(outcome, action);
        if (out.size() >= 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    out += TJsonWriter()
               .AddNumber("bad", int64_t(outcomes.size()))
               .AddNumber("changed", counts[mrChanged])
               .AddNumber("would_change", counts[mrWouldChange])
               .AddNumber("unchanged", counts[mrUnchanged])
               .AddNumber("skipped", counts[mrSkipped])
               .AddNumber("unreadable", unreadable)
               .AddNumber("unlisted", unlisted)
               .AddNumber("missing", missing)
               .Line();
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return ceFileError;
    const bool attention = counts[mrWouldChange] + counts[mrSkipped] + unreadable + unlisted + missing > 0;
    return attention ? ceFileError : ceSuccess;
}
