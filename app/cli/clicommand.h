// The subcommands of quillon-cli. Each lives in its own file and is listed once
// in CliCommands (clicommand.cpp); main() only dispatches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Exit codes shared by every subcommand.
enum TCliExit : int {
    ceSuccess = 0,
    ceFileError = 1,  // some file could not be opened or read
    ceUsage = 2,      // bad command line; a usage line went to standard error
};

struct TCliCommand {
    const char* Name;
    const char* Arguments;  // the usage text after the name, e.g. "FILE..."
    // Runs with the arguments after the subcommand name; returns a TCliExit.
    int (*Run)(const std::vector<std::string>& Arguments);
};

// Every subcommand, in the order the usage text lists them.
const std::vector<TCliCommand>& CliCommands();

// Writes "usage: quillon-cli NAME ARGUMENTS" for the subcommand Name to
// standard error and returns ceUsage.
int ReportUsage(std::string_view Name);

// Runs the subcommand named by argv[1]; an unknown or missing one prints the
// usage lines of all of them and returns ceUsage.
int RunCliCommand(int argc, char** argv);
