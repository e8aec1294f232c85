// The subcommands of quillon-cli. Each lives in its own file and is listed once
// in CliCommands (clicommand.cpp); main() only dispatches. The dispatcher
// answers --help and --version for every command, so a command added to the
// table gets both without code of its own, and its usage lines and option
// rows come from the options it describes (optiontable.h).
#pragma once

#include "optiontable.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Exit codes shared by every subcommand, the same for all of them so that a
// script can tell "look at the files" from "the run told nothing". What each
// means is told once, in CliExitMeanings, which --help prints.
enum TCliExit : int {
    ceOk = 0,
    ceAttention = 1,
    ceFailed = 2,
    ceInterrupted = 130,  // 128 + SIGINT, as a shell reports a program Ctrl-C ended (SIGTERM, SIGHUP too)
};
inline constexpr int CliExitCount = 4;

struct TCliExitMeaning {
    TCliExit Code;
    const char* Meaning;  // lines as --help prints them after the code
};

// One entry per exit code, in code order; the checks make a missing meaning
// (with CliExitCount kept to the enum) or one out of order a compile error.
inline constexpr TCliExitMeaning CliExitMeanings[] = {
    {ceOk, "every file found is verified and no list line is missing\n"
           "(a file found renamed or with only its metadata changed counts as verified;\n"
           "a command without a list: every file was examined)"},
    {ceAttention, "something needs attention: a bad, unreadable or unlisted file, a missing line,\n"
                  "a file left out of a generated list, a directory that could not be read,\n"
                  "a file a check found rotten, damaged or missing"},
    {ceFailed, "the command could not do its job: bad usage, a list that cannot be read or\n"
               "yields no lines, a named directory that does not exist, a target that cannot\n"
               "be written, an index that cannot be opened or none of whose files is found"},
    {ceInterrupted, "stopped by Ctrl-C (SIGINT), SIGTERM or SIGHUP: what was done until then is\n"
                    "printed with \"stopped\": true, an existing list is kept, and no file is\n"
                    "left half handled"},
};
static_assert(std::size(CliExitMeanings) == CliExitCount, "every exit code needs its meaning");
static_assert(
    [] {
        for (int i = 1; i < CliExitCount; ++i)
            if (CliExitMeanings[i - 1].Code >= CliExitMeanings[i].Code)
                return false;
        return true;
    }(),
    "CliExitMeanings lists the exit codes in code order");

struct TCliCommand {
    const char* Name;
    // Runs with the arguments after the subcommand name; returns a TCliExit.
    int (*Run)(const std::vector<std::string>& Arguments);
    // Its forms and options, from which the usage lines and the option rows
    // of --help are made.
    TCliSyntax (*Syntax)();
    // What --help shows between the usage lines and the option rows: what the
    // command does.
    const char* Description = "";
};

// Every subcommand, in the order the usage text lists them.
const std::vector<TCliCommand>& CliCommands();

// Writes "usage: quillon-cli NAME ..." for each form of the subcommand Name
// to standard error and returns ceFailed.
int ReportUsage(std::string_view Name);

// Runs the subcommand named by argv[1]. "--help" or "--version" as the first
// argument, or anywhere among a command's arguments before "--", prints the
// help or the version to standard output and returns ceOk. An unknown or
// missing command prints the usage lines of all of them and returns ceFailed.
// Standard output is closed at the end: a command whose output could not all
// be written returns ceFailed, whatever it found.
int RunCliCommand(int argc, char** argv);
