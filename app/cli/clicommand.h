// The subcommands of quillon-cli. Each lives in its own file and is listed once
// in CliCommands (clicommand.cpp); main() only dispatches. The dispatcher
// answers --help and --version for every command, so a command added to the
// table gets both without code of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Exit codes shared by every subcommand, the same for all of them so that a
// script can tell "look at the files" from "the run told nothing".
enum TCliExit : int {
    ceOk = 0,         // every file found is verified and no list line is missing
                      // (without a list: every file was examined)
    ceAttention = 1,  // the run completed, and something needs attention: a bad,
                      // unreadable or unlisted file, a missing line, a file left
                      // out of a generated list, a directory that could not be read
    ceFailed = 2,     // the command could not do its job: bad usage, a list that
                      // cannot be read or yields no lines, a named directory that
                      // does not exist, a target that cannot be written
};

struct TCliCommand {
    const char* Name;
    const char* Arguments;  // the usage text after the name, e.g. "FILE..."
    // Runs with the arguments after the subcommand name; returns a TCliExit.
    int (*Run)(const std::vector<std::string>& Arguments);
    // What --help shows between the usage line and the exit codes: what the
    // command does, then one line per option.
    const char* Help = "";
};

// Every subcommand, in the order the usage text lists them.
const std::vector<TCliCommand>& CliCommands();

// Writes "usage: quillon-cli NAME ARGUMENTS" for the subcommand Name to
// standard error and returns ceFailed.
int ReportUsage(std::string_view Name);

// Runs the subcommand named by argv[1]. "--help" or "--version" as the first
// argument, or anywhere among a command's arguments before "--", prints the
// help or the version to standard output and returns ceOk. An unknown or
// missing command prints the usage lines of all of them and returns ceFailed.
int RunCliCommand(int argc, char** argv);
