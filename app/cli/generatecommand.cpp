#include "generatecommand.h"

#include "clicommand.h"
#include "listcommandoptions.h"

#include <clocale>
#include <cstdio>

int RunGenerateCommand(const std::vector<std::string>& Arguments)
{
    TListCommandOptions options;
    if (!ParseListCommandArguments(Arguments, lcGenerate, options))
        return ReportUsage("generate");
    // Checked before anything is searched or written, so a mistyped directory
    // leaves an existing list as it was.
    if (!SearchDirectoriesExist(options.Search))
        return ceFailed;
    TScanSession session;
    session.Settings().FRecurse = options.Search.Recurse;
    session.Search(options.Search.Dirs, options.Search.Pattern);

    // Numbers and dates in the user's locale, as the window writes them.
    std::setlocale(LC_NUMERIC, "");
    std::setlocale(LC_TIME, "");
    const TIoResult written =
        GenerateList(session.Files(), options.Out, options.Generate, TListStamp::Now(TListSettings{}), {});
    if (!written.Ok()) {
        std::fprintf(stderr, "quillon-cli: %s: %s\n", options.Out.c_str(), written.Message.c_str());
        return ceFailed;
    }
    return ceOk;
}
