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

#include <algorithm>
#include <cstdio>

int RunVerifyCommand(const std::vector<std::string>& Arguments)
{
    // A bag is validated as a whole: its own folder, manifests and payload
    // take the place of the list, the directories and the pattern.
    const auto optionsEnd = std::find(Arguments.begin(), Arguments.end(), "--");
    if (std::find(Arguments.begin(), optionsEnd, "--bag") != optionsEnd)
        return RunBagVerification(Arguments);
    TListCommandOptions options;
    if (!ParseListCommandArguments(Arguments, lcVerify, options))
        return ReportUsage("verify");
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
    if (session.Stopped())
        counts.AddBool("stopped", true).AddNumber("not_examined", notExamined);
    out += counts.Line();
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0 || !written)
        return ceFailed;
    return session.Stopped() ? ceInterrupted : VerificationVerdict(session);
}
