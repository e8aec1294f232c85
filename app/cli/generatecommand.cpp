#include "generatecommand.h"

#include "clicommand.h"
#include "jsonwriter.h"
#include "listcommandoptions.h"

#include "model/commonpath.h"

#include <clocale>
#include <cstdio>

int RunGenerateCommand(const std::vector<std::string>& Arguments)
{
    TListCommandOptions options;
    if (!ParseListCommandArguments(Arguments, lcGenerate, options))
        return ReportUsage("generate");
    TScanSession session;
    session.Settings().FRecurse = options.Search.Recurse;
    session.Search(options.Search.Dirs, options.Search.Pattern);

    // Numbers and dates in the user's locale, as the window writes them.
    std::setlocale(LC_NUMERIC, "");
    std::setlocale(LC_TIME, "");
    const TListSelection selection =
        SelectListedEntries(session.Files(), options.Generate, CommonPath::Of(options.Search.Dirs));
    const TIoResult written = GenerateList(session.Files(), selection, options.Out, options.Generate,
                                           TListStamp::Now(TListSettings{}), {});
    if (!written.Ok()) {
        std::fprintf(stderr, "quillon-cli: %s: %s\n", options.Out.c_str(), written.Message.c_str());
        return ceFileError;
    }
    std::string out = TJsonWriter()
                          .AddString("list", options.Out)
                          .AddNumber("written", int64_t(selection.Entries.size()))
                          .AddNumber("left_out_unreadable", selection.Unreadable)
                          .AddNumber("left_out_unnameable", selection.Unnameable)
                          .Line();
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return ceFileError;
    return selection.LeftOut() == 0 ? ceSuccess : ceFileError;
}
