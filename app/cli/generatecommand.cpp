#include "generatecommand.h"

#include "clicommand.h"
#include "directoryfaults.h"
#include "jsonwriter.h"
#include "listcommandoptions.h"

#include "lists/resultscsv.h"
#include "model/commonpath.h"

#include <clocale>
#include <cstdio>

namespace {

// generate --layout csv-results: every file found, as the window's "Results as CSV...".
int WriteResults(const TListCommandOptions& options, TScanSession& session)
{
    const TIoResult written = WriteResultsCsv(options.Out, session.Files(), session.Checks(), lkNone);
    if (!written.Ok()) {
        std::fprintf(stderr, "quillon-cli: %s: %s\n", options.Out.c_str(), written.Message.c_str());
        return ceFailed;
    }
    std::string out;
    const int64_t unreadableDirectories = AppendUnreadableDirectories(session, out);
    out += TJsonWriter()
               .AddName("results", options.Out)
               .AddNumber("rows", int64_t(session.Files().size()))
               .Line();
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return ceFailed;
    return unreadableDirectories == 0 ? ceOk : ceAttention;
}

} // namespace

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
    // The image-data CRC is taken with the deep check.
    session.SetDecodeImages(options.Decode);
    session.Search(options.Search.Dirs, options.Search.Pattern);
    if (options.ResultsCsv)
        return WriteResults(options, session);

    // Numbers and dates in the user's locale, as the window writes them.
    std::setlocale(LC_NUMERIC, "");
    std::setlocale(LC_TIME, "");
    const TListSelection selection =
        SelectListedEntries(session.Files(), options.Generate, CommonPath::Of(options.Search.Dirs));
    const TIoResult written = GenerateList(session.Files(), selection, options.Out, options.Generate,
                                           TListStamp::Now(TListSettings{}), {});
    if (!written.Ok()) {
        std::fprintf(stderr, "quillon-cli: %s: %s\n", options.Out.c_str(), written.Message.c_str());
        return ceFailed;
    }
    std::string out;
    const int64_t unreadableDirectories = AppendUnreadableDirectories(session, out);
    out += TJsonWriter()
               .AddName("list", options.Out)
               .AddNumber("written", int64_t(selection.Entries.size()))
               .AddNumber("left_out_unreadable", selection.Unreadable)
               .AddNumber("left_out_unnameable", selection.Unnameable)
               .Line();
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return ceFailed;
    return selection.LeftOut() + unreadableDirectories == 0 ? ceOk : ceAttention;
}
