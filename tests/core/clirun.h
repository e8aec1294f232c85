// Runs the built quillon-cli as a process and collects its standard output
// and exit code, for tests of the command line.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

// Quotes Text as one shell word, a quote inside included.
inline std::string Quoted(const std::string& Text)
{
    std::string quoted = "'";
    for (const char c : Text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct TCliRun {
    std::string Out;
    int ExitCode = -1;
};

// Runs a shell command line and collects what it writes to standard output.
inline TCliRun RunShellCommand(const std::string& command)
{
    TCliRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.Out.append(chunk, got);
    const int status = ::pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Arguments must already be quoted for the shell; standard error is dropped.
inline TCliRun RunQuillonCli(const std::string& Arguments)
{
    return RunShellCommand(Quoted(QUILLON_CLI_PATH) + ' ' + Arguments + " 2>/dev/null");
}
