// The list is written from the figures the index keeps: the good ones, also
// for a file the last check found rotten, damaged or missing, so the list
// says what the collection should be, and a verification against it names
// those files. The paths start from the collection's folder: the directory
// named, or else the top folder the last check recorded, which is where the
// disk was mounted then. A directory inside the top folder lists its part of
// the collection alone.
//
// The index holds SHA-256 alone among the strong hashes: an md5sum, sha1sum
// or sha512sum list would need every file read, which this command never does.
#include "generatefromindex.h"

#include "clicommand.h"
#include "jsonwriter.h"

#include "index/indexentries.h"
#include "index/indexplace.h"
#include "lists/listgenerator.h"

#include <clocale>
#include <cstdio>

namespace {

// Writes the list of options from Index; the top folder and part as above.
int WriteFromIndex(const std::string& indexFile, const TListCommandOptions& options)
{
    if (options.ResultsCsv || (options.Generate.Layout == llHashSum && options.Generate.HashSum != hkSHA256)) {
        std::fprintf(stderr, "quillon-cli: the index keeps the CRC-32, the check sums and SHA-256; "
                             "this layout needs the files read\n");
        return ceFailed;
    }
    TIndexDatabase index(indexFile);
    const std::string recordedTop = index.Meta("top");
    std::string top = recordedTop;
    std::string below;
    if (!options.Search.Dirs.empty()) {
        top = options.Search.Dirs.front();
        const std::string named = RealPath(top);
        // A part of the collection where it was last checked; else the
        // collection itself, mounted elsewhere now.
        if (!recordedTop.empty())
            below = RelativeTo(named, recordedTop).value_or("");
        if (!below.empty())
            top = recordedTop;
    }
    if (top.empty()) {
        std::fprintf(stderr, "quillon-cli: %s: no check has recorded the collection's folder; name it\n",
                     indexFile.c_str());
        return ceFailed;
    }
    // Numbers and dates in the user's locale, as the window writes them.
    std::setlocale(LC_NUMERIC, "");
    std::setlocale(LC_TIME, "");
    const TIndexEntries entries = EntriesFromIndex(index, top, below);
    TListSelection selection = SelectListedEntries(entries.Files, options.Generate, top);
    const TIoResult written = GenerateList(entries.Files, selection, options.Out, options.Generate,
                                           TListStamp::Now(TListSettings{}), {},
                                           [&options] { return options.AllowPartial; });
    if (!written.Ok()) {
        std::fprintf(stderr, "quillon-cli: %s: %s\n", options.Out.c_str(), written.Message.c_str());
        return ceFailed;
    }
    std::string out = TJsonWriter()
                          .AddName("list", options.Out)
                          .AddNumber("written", int64_t(selection.Entries.size()))
                          .AddNumber("not_good", entries.NotGood)
                          .AddNumber("left_out_unnameable", selection.Unnameable)
                          .Line();
    std::fwrite(out.data(), 1, out.size(), stdout);
    return entries.NotGood > 0 || selection.Unnameable > 0 ? ceAttention : ceOk;
}

} // namespace

int GenerateFromIndex(const std::string& IndexFile, const TListCommandOptions& Options)
{
    try {
        return WriteFromIndex(IndexFile, Options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillon-cli: %s\n", error.what());
        return ceFailed;
    }
}
