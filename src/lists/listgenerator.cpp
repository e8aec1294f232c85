#include "lists/listgenerator.h"

#include "lists/hashsumlistlayout.h"
#include "lists/listlayout.h"
#include "lists/prehtmllistlayout.h"
#include "lists/sfvlistlayout.h"
#include "lists/tablehtmllistlayout.h"
#include "lists/textlistlayout.h"
#include "platform/atomicfile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

namespace {

// The one place a layout kind becomes its writer.
std::unique_ptr<TListLayout> ChooseLayout(const TListLayoutInput& input)
{
    switch (input.Options.Layout) {
    case llPreHtml: return std::make_unique<TPreHtmlListLayout>(input);
    case llTableHtml: return std::make_unique<TTableHtmlListLayout>(input);
    case llSfv: return std::make_unique<TSfvListLayout>(input);
    case llHashSum: return std::make_unique<THashSumListLayout>(input);
    case llText:
    case llCount:
        break;
    }
    return std::make_unique<TTextListLayout>(input);
}

// The names a layout's lines can hold (listedentries.h).
TNameRule NameRuleOf(TListLayoutKind layout)
{
    switch (layout) {
    case llTableHtml: return nrHtmlCell;
    case llSfv: return nrSfvLine;
    case llHashSum: return nrHashSumLine;
    case llText:
    case llPreHtml:
    case llCount:
        break;
    }
    return nrLine;
}

TTextColumns ColumnsFor(const TFileList& entries, const TListSelection& selection,
                        const TGenerateOptions& options, TGeneratedKind kind)
{
    TTextColumns columns;
    columns.Size = options.IncludeSize;
    columns.Dimension = options.IncludeDimension;
    columns.CheckFigure = true;
    columns.CheckTitle = CheckColumnTitle(ListCheckKindOf(kind));
    columns.ImageCRC = options.IncludeImageCRC;
    columns.Description = options.IncludeDescriptions;
    // Entries left out still count for the widths.
    for (const auto& entry : entries) {
        columns.NameWidth = std::max(columns.NameWidth, ListedName(entry->Name).size());
        columns.DescriptionWidth = std::max(columns.DescriptionWidth, entry->Description.size());
    }
    for (const TListedEntry& listed : selection.Entries)
        columns.NameWidth = std::max(columns.NameWidth, listed.Name.size());
    return columns;
}

// Writes the whole list in layout; true when a stop request ended the entries early.
bool WriteList(TListLayout& layout, const TListSelection& selection, TGeneratedKind kind,
               const std::function<bool()>& stopRequested)
{
    layout.Head();
    int64_t count = 0;
    int64_t total = 0;
    bool stopped = false;
    for (const TListedEntry& listed : selection.Entries) {
        if (stopRequested && stopRequested()) {
            stopped = true;
            break;
        }
        // A selected entry always has its examination result.
        layout.Entry(*listed.Entry, listed.Name, CheckFigureOf(*listed.Entry->Header, ListCheckKindOf(kind)));
        ++count;
        total += listed.Entry->Size;
    }
    layout.Tail(stopped, count, total);
    return stopped;
}

} // namespace

TListSelection SelectListedEntries(const TFileList& entries, const TGenerateOptions& options,
                                   std::string_view commonFolder)
{
    TListSelection selection = SelectListedEntries(entries, commonFolder, NameRuleOf(options.Layout));
    if (options.Layout == llHashSum) {
        const THashKind hash = options.HashSum;
        const auto lacking = std::remove_if(selection.Entries.begin(), selection.Entries.end(),
                                            [hash](const TListedEntry& listed) {
                                                return !listed.Entry->Header->FHashes.Has(hash);
                                            });
        selection.WithoutHash = selection.Entries.end() - lacking;
        selection.Entries.erase(lacking, selection.Entries.end());
    }
    return selection;
}

TIoResult GenerateList(const TFileList& entries, const TListSelection& selection, const std::string& target,
                       const TGenerateOptions& options, const TListStamp& stamp,
                       const std::function<bool()>& stopRequested, const std::function<bool()>& replacePartial)
{
    if (!selection.Complete() && TAtomicFile::ReplacesFile(target) &&
        !(replacePartial && replacePartial()))
        return TIoResult::WithMessage(ListKeptError,
                                      "The new list is not complete; the existing file was left as it was");
    TAtomicFile file(target);
    if (const TIoResult opened = file.Open(); !opened.Ok())
        return opened;
    const TGeneratedKind kind = options.CheckKind;
    const TTextColumns columns = ColumnsFor(entries, selection, options, kind);
    // The tools that check hash lists take a CR for part of the name.
    TLineOutput out(file, options.Layout == llHashSum ? "\n" : "\r\n");
    // Hash lists name each file by its path from the list's own folder.
    std::error_code ignored;
    const std::string listFolder =
        std::filesystem::absolute(target, ignored).lexically_normal().parent_path().string();
    const std::unique_ptr<TListLayout> layout = ChooseLayout({options, kind, stamp, columns, out, listFolder});
    const bool stopped = WriteList(*layout, selection, kind, stopRequested);
    // A partial list may stand where there was none, never in place of a
    // list someone has: the temporary file goes with file.
    if (stopped && file.TargetExists())
        return TIoResult::WithMessage(ECANCELED, "Stopped before the list was complete; the file was left as it was");
    return file.Commit();
}
