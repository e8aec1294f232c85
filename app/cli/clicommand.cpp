#include "clicommand.h"

#include "examinecommand.h"
#include "generatecommand.h"
#include "markcommand.h"
#include "reportcommand.h"
#include "scancommand.h"
#include "verifycommand.h"

#include <cstdio>
#include <cstring>

const std::vector<TCliCommand>& CliCommands()
{
    static const std::vector<TCliCommand> commands{
        {"examine", "FILE...", RunExamineCommand},
        {"scan", "[--no-recurse] [--pattern P] [--sort 1|2|3|4] [--duplicates none|name|size] DIR...",
         RunScanCommand},
        {"verify",
         "--list FILE [--layout text|html|csv|tab] [--kind crc|checksum|32k] [--no-dimensions] "
         "[--no-check-figure] [--no-spaced-names] [--no-size-check] [--no-recurse] [--pattern P] DIR...",
         RunVerifyCommand},
        {"generate",
         "--out FILE [--layout text|html|html-table] [--kind crc|checksum|32k] [--no-size] [--no-dimension] "
         "[--no-descriptions] [--no-recurse] [--pattern P] DIR...",
         RunGenerateCommand},
        {"report",
         "bad|missing|wanted --list FILE [--layout text|html|csv|tab] [--kind crc|checksum|32k] "
         "[--no-dimensions] [--no-check-figure] [--no-spaced-names] [--no-size-check] [--no-size] "
         "[--no-descriptions] [--no-recurse] [--pattern P] DIR...",
         RunReportCommand},
        {"mark", MarkCommandArguments, RunMarkCommand},
    };
    return commands;
}

namespace {

void PrintUsage(const TCliCommand& Command)
{
    std::fprintf(stderr, "usage: quillon-cli %s %s\n", Command.Name, Command.Arguments);
}

} // namespace

int ReportUsage(std::string_view Name)
{
    for (const TCliCommand& command : CliCommands())
        if (Name == command.Name)
            PrintUsage(command);
    return ceUsage;
}

int RunCliCommand(int argc, char** argv)
{
    if (argc >= 2) {
        for (const TCliCommand& command : CliCommands())
            if (std::strcmp(argv[1], command.Name) == 0)
                return command.Run(std::vector<std::string>(argv + 2, argv + argc));
    }
    for (const TCliCommand& command : CliCommands())
        PrintUsage(command);
    return ceUsage;
}
