/*
 * Runs quillon-cli verify. The arguments are parsed into either the list form or the bag form, and
 * a bag goes straight to bag verification. A list is loaded and searched in a session that follows
 * Ctrl-C. Then come any unreadable-directory lines, one JSON line per examined entry, and a
 * summary line of counts. The exit code comes from the stop state or from VerificationVerdict.
 */
#include "verifycommand.h"

#include "bagverification.h"
#include "clicommand.h"
#include "directoryfaults.h"
#include "entrylines.h"
#include "fileentryjson.h"
#include "hashfields.h"
#include "interruption.h"
#include "jsonwriter.h"
#include "listcommandoptions.h"

#include <cstdio>
#include <utility>

namespace {

struct TVerifyArguments {
    TListCommandOptions List;
    TBagOptions Bag;
};

// The options' setters and Finish keep references into options, so the returned syntax is only
// usable while options lives. RunVerifyCommand keeps both in one local.
TCliSyntax VerifySyntaxFor(TVerifyArguments& options)
{
    std::vector<TCliOption> own = ListReadOptions(options.List);
    own.push_back(SwitchOption("--decode", std::string(DecodeBadHelp) + "\nand each line adds what scan --decode adds",
                               options.List.Decode));
    own.push_back(HashOption(options.List.Hashes, "(a hash list's own hash is always added)"));
    TCliForm list = SearchForm(options.List.Search, std::move(own));
    list.Finish = [&options] { return FinishListRead(options.List); };
    // A bag is validated as a whole: its own folder, manifests and payload
    // take the place of the list, the directories and the pattern.
    return {list, BagForm(options.Bag)};
}

} // namespace

TCliSyntax VerifySyntax()
{
    return DescribedSyntax<TVerifyArguments, VerifySyntaxFor>();
}

int RunVerifyCommand(const std::vector<std::string>& Arguments)
{
    TVerifyArguments both;
    const TCliSyntax syntax = VerifySyntaxFor(both);
    const TCliForm* form = ParseCliArguments(syntax, Arguments);
    if (!form)
        return ReportUsage("verify");
    // ParseCliArguments returns the form that matched. The list form comes first, so any other
    // form is the bag form.
    if (form != &syntax.front())
        return RunBagVerification(both.Bag);
    TListCommandOptions& options = both.List;
    if (!SearchDirectoriesExist(options.Search))
        return ceFailed;
    const TInterruption interruption;
    TScanSession session;
    session.FollowUser(interruption);
    if (!LoadListAndSearch(options, session))
        return ceFailed;

    int64_t verified = 0;
    int64_t bad = 0;
    int64_t unreadable = 0;
    int64_t unlisted = 0;
    int64_t renamed = 0;
    int64_t metadataChanged = 0;
    int64_t ambiguous = 0;
    std::string out;
    // Unreadable directories are written out before any entry line.
    const int64_t unreadableDirectories = AppendUnreadableDirectories(session, out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
    int64_t notExamined = 0;
    for (const auto& entry : session.Files()) {
        // A stop leaves files unexamined: they are counted, not listed.
        if (!entry->Header) {
            ++notExamined;
            continue;
        }
        // Each test adds 0 or 1, because bool converts to an integer.
        verified += IsGoodStatus(entry->Status);
        bad += IsBadStatus(entry->Status);
        unreadable += entry->Status == fsUnreadable;
        unlisted += entry->Status == fsUnlisted;
        renamed += entry->Status == fsRenamed;
        metadataChanged += entry->Status == fsMetadataChanged;
        ambiguous += entry->Status == fsAmbiguous;
    }
    const bool written = PrintExaminedEntryLines(session.Files(), [&](const TFileEntry& entry, std::string& text) {
        TJsonWriter line = FileEntryJson(entry, options.ListCheckKind, options.Decode);
        // The hashes asked for are joined with those that the list's check kind needs.
        AddHashFields(line, entry.Header.get(), options.Hashes | HashKindsOf(options.ListCheckKind));
        AddListedAs(line, entry, session.Checks());
        line.AddNumber("list_index", entry.ListIndex);
        line.AppendLine(text);
    });
    int64_t missing = 0;
    for (const auto& line : session.Checks())
        missing += line.Entry->FileIndex == -1;
    TJsonWriter counts;
    counts.AddNumber("list", session.Checks().Count())
        .AddNumber("verified", verified)
        .AddNumber("bad", bad)
        .AddNumber("unreadable", unreadable)
        .AddNumber("unlisted", unlisted)
        .AddNumber("renamed", renamed)
        .AddNumber("metadata_changed", metadataChanged)
        .AddNumber("ambiguous", ambiguous)
        .AddNumber("missing", missing)
        .AddNumber("unreadable_directories", unreadableDirectories);
    // not_examined is reported only after a stop.
    if (session.Stopped())
        counts.AddBool("stopped", true).AddNumber("not_examined", notExamined);
    out += counts.Line();
    std::fwrite(out.data(), 1, out.size(), stdout);
    // A failed entry write or a failed flush gives ceFailed, whatever the verdict.
    if (std::fflush(stdout) != 0 || !written)
        return ceFailed;
    // A stop outranks the verdict, since unexamined files leave it incomplete.
    return session.Stopped() ? ceInterrupted : VerificationVerdict(session);
}
