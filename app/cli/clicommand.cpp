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

// The help lines of options several commands share, as literals so that each
// command's help text is one string.

// The options of the directory search.
#define SEARCH_OPTIONS_HELP                                                                                  \
    "  --no-recurse       search the named directories only, not the directories below them\n"              \
    "  --pattern P        the names to take, with * and ? (default *.JPG*, letter case ignored)\n"          \
    "  --                 every later argument is a directory, also one whose name begins with --\n"

// The options verify and report read a list with.
#define READ_OPTIONS_HELP                                                                                    \
    "  --list FILE        the verification list to read\n"                                                  \
    "  --layout L         its layout: text (default), html (a table), csv, tab or sfv (name and CRC-32;\n"  \
    "                     sizes are not compared, --kind and the column options do not apply), or\n"     \
    "                     md5sum, sha1sum, sha256sum or sha512sum (those tools' files, plain or tagged)\n" \
    "  --kind K           the check figure it holds: crc (CRC-32), checksum or 32k; by default the one\n"  \
    "                     its column heading names, else crc; one the heading contradicts is refused\n"  \
    "  --no-dimensions    its lines hold no width and height (a list with a column heading says so)\n"  \
    "  --no-check-figure  its lines hold no check figure (likewise)\n"                                   \
    "  --no-spaced-names  its names hold no blanks\n"                                                       \
    "  --no-size-check    a file whose size differs from its line is not bad for that\n"

// The deep check, for the commands that print file lines.
#define DECODE_OPTION_HELP                                                                                   \
    "  --decode           also decode each file's image data and add to its line: decode (clean,\n"        \
    "                     irregular, damaged or not decodable), decode_message, intact_rows and\n"        \
    "                     image_rows\n"

// The strong hashes, for the commands that print file lines.
#define HASH_OPTION_HELP                                                                                     \
    "  --hash H,...       also take these hashes (md5, sha1, sha256, sha512) and add each to the line\n"  \
    "                     under its name, in lower-case hexadecimal (null for a file not read)\n"

// The deep check, for the commands that judge files.
#define DECODE_BAD_HELP                                                                                      \
    "  --decode           decode each file's image data; a damaged file is bad, list or none\n"

const std::vector<TCliCommand>& CliCommands()
{
    static const std::vector<TCliCommand> commands{
        {"examine", "[--decode] [--hash H,...] [--] FILE...", RunExamineCommand,
         "Examines each file and prints one JSON line per file: its JPEG header, size and check figures,\n"
         "and image_crc32, the CRC-32 of its image data alone (null when it has none).\n"
         DECODE_OPTION_HELP HASH_OPTION_HELP
         "  --                 every later argument is a file, also one whose name begins with --\n"},
        {"scan", "[--no-recurse] [--pattern P] [--sort 1|2|3|4] [--duplicates none|name|size] [--decode] "
         "[--hash H,...] DIR...",
         RunScanCommand,
         "Searches the directories, examines every file found and prints one JSON line per file\n"
         "(with image_crc32, the CRC-32 of its image data alone), then a line with the number of\n"
         "duplicates.\n"
         "  --sort N           1 name then path, 2 full path (default), 3 size up, 4 size down\n"
         "  --duplicates M     mark duplicates by name or by size (default none)\n" DECODE_OPTION_HELP
         HASH_OPTION_HELP SEARCH_OPTIONS_HELP},
        {"check",
         "[--index FILE] [--percent N | --budget DURATION | --older-than DURATION] [--decode] [--no-recurse] "
         "[--pattern P] DIR...",
         RunCheckCommand,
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
         "A check that was stopped or killed is resumed by the next one.\n"
         "  --index FILE       the index (default .quillon-index.sqlite in the collection's top folder:\n"
         "                     the directory named, or the folder all of them share)\n"
         "  --percent N        re-read the N% of the unchanged files verified longest ago (0: none)\n"
         "  --older-than D     re-read the unchanged files not verified for D (30d, 12h, 2w)\n"
         "  --budget D         re-read unchanged files oldest first until D has passed (10m, 1h)\n"
         "                     (without any of these, every file is re-read)\n"
         "  --decode           decode every file read, not only the changed ones, and add decode to its line\n"
         SEARCH_OPTIONS_HELP},
        {"verify",
         "--list FILE [--layout text|html|csv|tab|sfv|md5sum|sha1sum|sha256sum|sha512sum] "
         "[--kind crc|checksum|32k] [--no-dimensions] [--no-check-figure] [--no-spaced-names] [--no-size-check] "
         "[--decode] [--hash H,...] [--no-recurse] [--pattern P] DIR...\n"
         "usage: quillon-cli verify --bag DIR [--decode] [--hash H,...]",
         RunVerifyCommand,
         "Searches the directories, examines every file found and verifies it against the list;\n"
         "prints one JSON line per file, then a line with the counts. A file that agrees with no line\n"
         "of its name, whose size and check figure are those of exactly one line no file agrees with,\n"
         "reads \"renamed\"; one whose figure differs but whose image-data CRC is its line's reads\n"
         "\"metadata changed\". Both give their line's name as listed_as and are not failures. Files\n"
         "that fit one line equally well read \"ambiguous\": they need attention, never action.\n" READ_OPTIONS_HELP DECODE_BAD_HELP
         "                     and each line adds what scan --decode adds\n" HASH_OPTION_HELP
         "                     (a hash list's own hash is always added)\n" SEARCH_OPTIONS_HELP
         "  --bag DIR          validate the BagIt bag in DIR instead: bagit.txt, every payload manifest\n"
         "                     (manifest-ALG.txt, each of md5, sha1, sha256 and sha512 present) against\n"
         "                     every file below DIR/data whatever its name, the tag files against each\n"
         "                     tagmanifest-ALG.txt and the Payload-Oxum of bag-info.txt. A file's line\n"
         "                     adds bag_path and the manifests it differs in (differs_in) or is not\n"
         "                     named in (unlisted_in); a manifest line without its file prints\n"
         "                     \"missing\" with its manifest and line number, each tag file checked its\n"
         "                     verdict (agrees), and the summary says whether the bag is valid. Exit 0\n"
         "                     only for a complete and valid bag, 1 when anything differs, 2 when DIR\n"
         "                     is no bag: no bagit.txt, no manifest, a manifest that cannot be read or\n"
         "                     names a path outside the bag (../, absolute, a link leading out);\n"
         "                     --decode and --hash add to each file's line what they add above,\n"
         "                     and leave the bag's verdict to its manifests\n"},
        {"generate",
         "--out FILE [--layout text|html|html-table|sfv|md5sum|sha1sum|sha256sum|sha512sum|csv-results] "
         "[--tag] [--kind crc|checksum|32k] [--no-size] [--no-dimension] [--no-descriptions] [--image-crc] "
         "[--decode] [--allow-partial] [--no-recurse] [--pattern P] DIR...\n"
         "       quillon-cli generate --from-index FILE --out FILE [--layout text|html|html-table|sfv|sha256sum] "
         "[--tag] [--kind crc|checksum|32k] [--no-size] [--no-dimension] [--no-descriptions] [--image-crc] [DIR]",
         RunGenerateCommand,
         "Searches the directories, examines every file found and writes a verification list of them.\n"
         "  --out FILE         the list to write; an existing one is replaced only by a complete list:\n"
         "                     one that leaves out no file found (unreadable, damaged with --decode, a\n"
         "                     name no line can hold), searched every folder whole and names a file\n"
         "  --layout L         text (default), html, html-table, sfv (name and CRC-32, as other tools\n"
         "                     write and read it) or csv-results (not a list: every file with its\n"
         "                     path, name, size, dimensions, three figures, status and decode verdict,\n"
         "                     as comma-separated values for a spreadsheet); md5sum, sha1sum, sha256sum\n"
         "                     or sha512sum write what those tools write, each file by its path from\n"
         "                     the list's folder, so that \"TOOL -c --strict\" checks the tree there\n"
         "  --tag              write those in the tagged form (\"SHA256 (name) = hash\")\n"
         "  --kind K           the check figure to write: crc (CRC-32, default), checksum or 32k\n"
         "  --no-size          write no sizes\n"
         "  --no-dimension     write no widths and heights\n"
         "  --no-descriptions  write no descriptions\n"
         "  --image-crc        write each file's image-data CRC after its check figure (image2:XXXXXXXX);\n"
         "                     not in sfv\n"
         "  --decode           decode every file: a damaged one is left out of the list (csv-results\n"
         "                     has its decode verdict)\n"
         "  --allow-partial    replace an existing list also with one that is not complete\n"
         "  --from-index FILE  write the list from the integrity index FILE (see check) without reading a\n"
         "                     file: the figures it keeps, the good ones also for files it holds rotten,\n"
         "                     damaged or missing (counted as not_good, which needs attention); paths\n"
         "                     start from DIR, or the folder the last check recorded; a DIR inside that\n"
         "                     folder lists its part alone. Of the hash layouts only sha256sum\n" SEARCH_OPTIONS_HELP},
        {"report",
         "bad|missing|wanted --list FILE [--layout text|html|csv|tab|sfv] [--kind crc|checksum|32k] "
         "[--no-dimensions] [--no-check-figure] [--no-spaced-names] [--no-size-check] [--no-size] "
         "[--no-descriptions] [--no-recurse] [--pattern P] DIR...",
         RunReportCommand,
         "Verifies as verify does and prints the report the window puts on the clipboard:\n"
         "the bad files, the missing lines, or the wanted lines (both).\n" READ_OPTIONS_HELP
         "  --no-size          report no sizes\n"
         "  --no-descriptions  report no descriptions\n" SEARCH_OPTIONS_HELP},
        {"mark", MarkCommandArguments, RunMarkCommand,
         "Verifies as verify does, then renames, moves to the Trash or deletes every bad file (size,\n"
         "dimensions or check figure differ, or with --decode the picture data is damaged). A file is\n"
         "only touched while its name still holds the very file that was examined, unwritten since (its\n"
         "status-change time included), and once reading it again shows that what made it bad still\n"
         "holds: one that now agrees with its line (a good copy put back) is skipped with the reason\n"
         "\"agrees with its line now\", a damaged one that now decodes whole with \"decodes without\n"
         "damage now\". Without --yes nothing changes. Prints one JSON line per bad file (path, name,\n"
         "action, result: \"changed\", \"would change\", \"unchanged\" or \"skipped\", new_name,\n"
         "reason), then a line with the counts. A bad file skipped or left (always so without --yes)\n"
         "needs attention.\n"
         "  --action rename    rename to *.BAD (photo.jpg becomes photo.BAD)\n"
         "  --action add-bad   add .BAD to the name (photo.jpg becomes photo.jpg.BAD)\n"
         "  --action trash     move the file to the user's Trash, where the desktop's file manager\n"
         "                     can restore it (the home Trash, or the one at the top of the file\n"
         "                     system the file is on; write-protected files stay)\n"
         "  --action delete    delete the file for good: it does not go to the Trash\n"
         "                     (write-protected files stay)\n"
         "  --action rename-to-list\n"
         "                     give each renamed or metadata-changed file its line's name, in the\n"
         "                     folder where it is, never in place of another file (swapped names go\n"
         "                     through a temporary name); names with control characters or text\n"
         "                     direction overrides, starting with a dot or outside the pattern are\n"
         "                     refused (one line per file)\n"
         "  --yes              act; without it, only tell what would be done\n"
         "  --force            act even when every examined file with a line differs from it (at\n"
         "                     least three): such a list is likely of another kind (--kind) or\n"
         "                     layout (--layout), so without --force --yes then refuses (exit 2)\n"
         READ_OPTIONS_HELP
         DECODE_BAD_HELP SEARCH_OPTIONS_HELP},
    };
    return commands;
}

namespace {

// "Exit codes:" and each code with its meaning, the meaning's later lines
// indented under its first.
std::string ExitCodesHelp()
{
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
    std::fprintf(To, "usage: quillon-cli %s %s\n", Command.Name, Command.Arguments);
}

constexpr const char* GeneralOptionsHelp =
    "  --help             print this help\n"
    "  --version          print the version\n";

void PrintHelp(const TCliCommand& Command)
{
    PrintUsage(stdout, Command);
    std::printf("\n%s%s\n%s", Command.Help, GeneralOptionsHelp, ExitCodesHelp().c_str());
}

void PrintOverallHelp()
{
    for (const TCliCommand& command : CliCommands())
        PrintUsage(stdout, command);
    std::printf("\n\"quillon-cli COMMAND --help\" tells what a command does and what its options mean.\n%s\n%s",
                GeneralOptionsHelp, ExitCodesHelp().c_str());
}

// What an argument list asks of the dispatcher itself.
enum TGeneralRequest { grNone, grHelp, grVersion };

// --help or --version among Arguments, before a "--" that ends the options.
TGeneralRequest GeneralRequest(const std::vector<std::string>& Arguments)
{
    const auto end = std::find(Arguments.begin(), Arguments.end(), "--");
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
    if (std::fflush(stdout) != 0)
        failure = std::strerror(errno);
    else if (std::ferror(stdout))
        failure = "a write failed";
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
    if (Request == grVersion)
        std::printf("quillon-cli %s\n", QUILLON_VERSION);
    else if (Request == grHelp && Command)
        PrintHelp(*Command);
    else if (Request == grHelp)
        PrintOverallHelp();
    return Request != grNone;
}

} // namespace

int ReportUsage(std::string_view Name)
{
    for (const TCliCommand& command : CliCommands())
        if (Name == command.Name)
            PrintUsage(stderr, command);
    return ceFailed;
}

int RunCliCommand(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    for (const TCliCommand& command : CliCommands()) {
        if (arguments.empty() || arguments[0] != command.Name)
            continue;
        const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
        return OutputDone(Answer(GeneralRequest(rest), &command) ? ceOk : command.Run(rest));
    }
    // Without a command only the first argument may ask for help or the version.
    if (!arguments.empty() && Answer(GeneralRequest({arguments[0]}), nullptr))
        return OutputDone(ceOk);
    for (const TCliCommand& command : CliCommands())
        PrintUsage(stderr, command);
    return ceFailed;
}
