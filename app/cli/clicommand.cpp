/*
 * Holds the table of quillon-cli's subcommands and dispatches to them. RunCliCommand matches the
 * first argument against the table and answers --help and --version itself. Otherwise it runs the
 * command with the arguments after its name. Help text is put together from each command's syntax
 * and description and from the shared exit-code meanings. A run that reaches a command or a
 * general request ends through OutputDone, which flushes and closes standard output and turns a
 * failed write into ceFailed.
 */
#include "clicommand.h"

#include "checkcommand.h"
#include "examinecommand.h"
#include "generatecommand.h"
#include "markcommand.h"
#include "reportcommand.h"
#include "scancommand.h"
#include "verifycommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

const std::vector<TCliCommand>& CliCommands()
{
    // A function-local static built on the first call; its order is the order in which the usage
    // lines are printed.
    static const std::vector<TCliCommand> commands{
        {"examine", RunExamineCommand, ExamineSyntax,
         "Examines each file and prints one JSON line per file: its JPEG header, size and check figures,\n"
         "and image_crc32, the CRC-32 of its image data alone (null when it has none).\n"},
        {"scan", RunScanCommand, ScanSyntax,
         "Searches the directories, examines every file found and prints one JSON line per file\n"
         "(with image_crc32, the CRC-32 of its image data alone), then a line with the number of\n"
         "duplicates.\n"},
        {"check", RunCheckCommand, CheckSyntax,
         "Checks the collection against its integrity index, which remembers every file (its stat, its\n"
         "figures, its SHA-256 and when it was last found good). The first check records every file found;\n"
         "each later one reads the new and changed files and re-reads unchanged ones as asked, and prints\n"
         "one JSON line per file read or changed, with \"change\": unchanged, new, edited (content and\n"
         "modification time changed, decodes clean), retagged (only metadata changed: same image-data CRC),\n"
         "moved (with moved_from), rot (content changed under the same size and modification time),\n"
         "damaged (no longer decodes clean), missing (a folder gone whole is one line with \"files\") or\n"
         "unreadable. Rot, damage and unreadable files keep their good figures and are named again at every\n"
         "check until restored. Then a line with indexed, reread, the count of each change and stopped.\n"
         "When none of the indexed files is found (a disk not mounted) nothing is changed (exit 2).\n"
         "A check that was stopped or killed is resumed by the next one.\n"},
        {"verify", RunVerifyCommand, VerifySyntax,
         "Searches the directories, examines every file found and verifies it against the list;\n"
         "prints one JSON line per file, then a line with the counts. A file that agrees with no line\n"
         "of its name, whose size and check figure are those of exactly one line no file agrees with,\n"
         "reads \"renamed\"; one whose figure differs but whose image-data CRC is its line's reads\n"
         "\"metadata changed\". Both give their line's name as listed_as and are not failures. Files\n"
         "that fit one line equally well read \"ambiguous\": they need attention, never action.\n"},
        {"generate", RunGenerateCommand, GenerateSyntax,
         "Searches the directories, examines every file found and writes a verification list of them.\n"},
        {"report", RunReportCommand, ReportSyntax,
         "Verifies as verify does and prints the report the window puts on the clipboard:\n"
         "the bad files, the missing lines, or the wanted lines (both).\n"},
        {"mark", RunMarkCommand, MarkSyntax,
         "Verifies as verify does, then renames, moves to the Trash or deletes every bad file (size,\n"
         "dimensions or check figure differ, or with --decode the picture data is damaged). A file is\n"
         "only touched while its name still holds the very file that was examined, unwritten since (its\n"
         "status-change time included), and once reading it again shows that what made it bad still\n"
         "holds: one that now agrees with its line (a good copy put back) is skipped with the reason\n"
         "\"agrees with its line now\", a damaged one that now decodes whole with \"decodes without\n"
         "damage now\". Without --yes nothing changes. Prints one JSON line per bad file (path, name,\n"
         "action, result: \"changed\", \"would change\", \"unchanged\" or \"skipped\", new_name,\n"
         "reason), then a line with the counts. A bad file skipped or left (always so without --yes)\n"
         "needs attention.\n"},
    };
    return commands;
}

namespace {

// "Exit codes:" and each code with its meaning, the meaning's later lines
// indented under its first.
std::string ExitCodesHelp()
{
    // Later lines of a meaning are indented by the code's width plus four, so they line up under
    // the first line's text. Code 130 gives "  130  " and 7 spaces after each newline.
    std::string help = "Exit codes:\n";
    for (const TCliExitMeaning& exit : CliExitMeanings) {
        const std::string code = std::to_string(exit.Code);
        help += "  " + code + "  ";
        for (const char c : std::string_view(exit.Meaning)) {
            help += c;
            if (c == '\n')
                help += std::string(code.size() + 4, ' ');
        }
        help += '\n';
    }
    return help;
}

void PrintUsage(std::FILE* To, const TCliCommand& Command)
{
    // One usage line per form, so a command with several forms prints several lines.
    for (const TCliForm& form : Command.Syntax())
        std::fprintf(To, "usage: quillon-cli %s\n", UsageText(Command.Name, form).c_str());
}

// The rows of the options the dispatcher answers for every command.
std::string GeneralOptionsHelp()
{
    return OptionRow("--help", "print this help") + OptionRow("--version", "print the version");
}

void PrintHelp(const TCliCommand& Command)
{
    PrintUsage(stdout, Command);
    // The output order is: usage lines, a blank line, the description, the command's option rows,
    // the --help and --version rows, a blank line, then the exit codes.
    std::printf("\n%s%s%s\n%s", Command.Description, OptionRows(Command.Syntax()).c_str(),
                GeneralOptionsHelp().c_str(), ExitCodesHelp().c_str());
}

void PrintOverallHelp()
{
    for (const TCliCommand& command : CliCommands())
        PrintUsage(stdout, command);
    std::printf("\n\"quillon-cli COMMAND --help\" tells what a command does and what its options mean.\n%s\n%s",
                GeneralOptionsHelp().c_str(), ExitCodesHelp().c_str());
}

// What an argument list asks of the dispatcher itself.
enum TGeneralRequest { grNone, grHelp, grVersion };

// --help or --version among Arguments, before a "--" that ends the options.
TGeneralRequest GeneralRequest(const std::vector<std::string>& Arguments)
{
    // Only arguments before the first "--" count: ["--", "--help"] gives grNone.
    const auto end = std::find(Arguments.begin(), Arguments.end(), "--");
    // The first request to appear wins: ["--version", "--help"] gives grVersion.
    for (auto argument = Arguments.begin(); argument != end; ++argument) {
        if (*argument == "--help")
            return grHelp;
        if (*argument == "--version")
            return grVersion;
    }
    return grNone;
}

// exitCode once everything printed has reached standard output; ceFailed,
// with the reason on standard error, when any write to it failed. A failed
// write is remembered by the stream's error flag, which a later flush of an
// empty buffer would not show, and a close can fail too (a full disk, NFS).
int OutputDone(int exitCode)
{
    const char* failure = nullptr;
    // errno is read right after the failing call, before any other call can change it.
    if (std::fflush(stdout) != 0)
        failure = std::strerror(errno);
    else if (std::ferror(stdout))
        failure = "a write failed";
    // Standard output is closed even after a failure, but a close error is reported only when
    // nothing failed before it.
    if (std::fclose(stdout) != 0 && !failure)
        failure = std::strerror(errno);
    if (!failure)
        return exitCode;
    std::fprintf(stderr, "quillon-cli: standard output: %s\n", failure);
    return ceFailed;
}

// Answers Request; false when there is none.
bool Answer(TGeneralRequest Request, const TCliCommand* Command)
{
    // --version is answered even after a command name; --help describes that command when there is
    // one.
    if (Request == grVersion)
        std::printf("quillon-cli %s\n", QUILLON_VERSION);
    else if (Request == grHelp && Command)
        PrintHelp(*Command);
    else if (Request == grHelp)
        PrintOverallHelp();
    return Request != grNone;
}

} // namespace

// Prints to standard error, never to standard output. It always returns ceFailed so a caller can
// return the result directly; an unknown Name prints nothing.
int ReportUsage(std::string_view Name)
{
    for (const TCliCommand& command : CliCommands())
        if (Name == command.Name)
            PrintUsage(stderr, command);
    return ceFailed;
}

int RunCliCommand(int argc, char** argv)
{
    // Drops the program name; the min keeps an argc of 0 from starting the range past its end.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    for (const TCliCommand& command : CliCommands()) {
        if (arguments.empty() || arguments[0] != command.Name)
            continue;
        const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
        // A general request anywhere before "--" keeps the command from running, and answering it
        // exits with ceOk.
        return OutputDone(Answer(GeneralRequest(rest), &command) ? ceOk : command.Run(rest));
    }
    // Without a command only the first argument may ask for help or the version.
    if (!arguments.empty() && Answer(GeneralRequest({arguments[0]}), nullptr))
        return OutputDone(ceOk);
    // An unknown or missing command prints every usage line to standard error and returns ceFailed
    // without going through OutputDone.
    for (const TCliCommand& command : CliCommands())
        PrintUsage(stderr, command);
    return ceFailed;
}
