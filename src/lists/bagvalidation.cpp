/*
 * Checks a bag against its payload in three passes that ValidateBag runs in order: payload
 * manifests against payload files, tag manifests against tag files read from disk, and the
 * Payload-Oxum against the payload's total size and file count. The payload is indexed by path
 * once. Each manifest line then either marks a file as named by that manifest and compares its
 * hash, or becomes a missing line. All results go into one TBagReport, whose Files must already
 * hold one entry per payload file in payload order, and Valid requires every part to agree.
 */
#include "lists/bagvalidation.h"

#include "analysis/wholefilehashes.h"
#include "model/fileentry.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

namespace {

// The payload files by path, for the manifests' look-ups.
std::map<std::string_view, size_t> IndexByPath(const std::vector<TBagPayloadFile>& payload)
{
    // Keys view the payload's own Path strings, so the map is only good while payload is
    // unchanged; when two files share a path, emplace keeps the first index.
    std::map<std::string_view, size_t> index;
    for (size_t i = 0; i < payload.size(); ++i)
        index.emplace(payload[i].Path, i);
    return index;
}

void CheckPayload(const TBag& bag, const std::vector<TBagPayloadFile>& payload, TBagReport& report)
{
    const std::map<std::string_view, size_t> index = IndexByPath(payload);
    // Which payload files each manifest named, to tell the ones it did not.
    std::vector<std::vector<bool>> named(bag.Manifests.size(), std::vector<bool>(payload.size(), false));
    for (size_t m = 0; m < bag.Manifests.size(); ++m) {
        const TBagManifest& manifest = bag.Manifests[m];
        for (const TBagManifestLine& line : manifest.Lines) {
            // A path no payload file has is recorded with its manifest and line number and then
            // skipped, so it marks no file as named.
            const auto found = index.find(line.Path);
            if (found == index.end()) {
                report.Missing.push_back({manifest.FileName, line.Path, line.Number});
                continue;
            }
            // A file is marked named even when its hash differs, so a wrong hash counts as
            // differing and not also as unlisted.
            named[m][found->second] = true;
            const TBagPayloadFile& file = payload[found->second];
            TBagFileCheck& check = report.Files[found->second];
            // An unreadable file's hashes are never compared, so it collects no DiffersIn.
            // FirstDiffering keeps the kind of the first manifest, in bag order, that disagreed.
            if (!file.Unreadable && file.Hashes.Hex[manifest.Kind] != line.Hash) {
                check.DiffersIn.push_back(manifest.FileName);
                if (!check.FirstDiffering)
                    check.FirstDiffering = manifest.Kind;
            }
        }
    }
    for (size_t i = 0; i < payload.size(); ++i) {
        TBagFileCheck& check = report.Files[i];
        for (size_t m = 0; m < bag.Manifests.size(); ++m)
            if (!named[m][i])
                check.UnlistedIn.push_back(bag.Manifests[m].FileName);
        // Status goes by priority: unreadable beats a differing hash, which beats being unlisted.
        // For example, a file that differs in one manifest and is absent from another is
        // fsCheckDiffers, with both lists filled.
        check.Status = payload[i].Unreadable      ? fsUnreadable
                       : !check.DiffersIn.empty()  ? fsCheckDiffers
                       : !check.UnlistedIn.empty() ? fsUnlisted
                                                   : fsVerified;
    }
}

void CheckTagFiles(const TBag& bag, TBagReport& report)
{
    // Tag manifests of the same kind share one bit. With no tag manifests nothing is read and
    // report.Tags stays empty.
    THashKinds kinds = 0;
    for (const TBagManifest& manifest : bag.TagManifests)
        kinds |= HashKindBit(manifest.Kind);
    if (kinds == 0)
        return;
    // One hasher for all kinds, so each tag file is hashed once for every kind any tag manifest
    // uses.
    TStreamHashes hashes(kinds);
    std::map<std::string, TWholeFileHashes> read;
    for (const TBagManifest& manifest : bag.TagManifests)
        for (const TBagManifestLine& line : manifest.Lines) {
            // Each tag file is read at most once, cached by path, even when several manifests name
            // it.
            auto at = read.find(line.Path);
            if (at == read.end())
                at = read.emplace(line.Path, HashWholeFile(bag.Folder + "/" + line.Path, hashes)).first;
            const TWholeFileHashes& file = at->second;
            TBagTagCheck check{manifest.FileName, line.Path, false, {}};
            // A read failure is reported with the I/O message and is not compared; otherwise the
            // manifest's own kind is looked up among the computed hashes.
            if (!file.Io.Ok())
                check.Fault = file.Io.Message;
            else if (file.Hashes.Hex[manifest.Kind] != line.Hash)
                check.Fault = "hash differs";
            else
                check.Agrees = true;
            report.Tags.push_back(std::move(check));
        }
}

// "octets.streams" as two numbers; nullopt for anything else (signs, blanks,
// a missing part, numbers too large for the counts).
std::optional<std::pair<int64_t, int64_t>> ParseOxum(std::string_view text)
{
    // The split is at the first dot, so "1.2.3" fails because "2.3" holds a non-digit.
    const size_t dot = text.find('.');
    auto number = [](std::string_view digits) -> std::optional<int64_t> {
        // At most 18 digits keeps value * 10 + digit below the int64_t limit of about 9.2e18, so
        // the loop needs no overflow check.
        if (digits.empty() || digits.size() > 18)
            return std::nullopt;
        int64_t value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::optional<int64_t> octets = number(text.substr(0, dot));
    const std::optional<int64_t> streams = number(text.substr(dot + 1));
    if (!octets || !streams)
        return std::nullopt;
    return std::pair(*octets, *streams);
}

void CheckOxum(const TBag& bag, const std::vector<TBagPayloadFile>& payload, TBagOxumCheck& oxum)
{
    // Octets sum the Size of every payload file, unreadable ones included, and streams is the file
    // count; files of 100 and 250 bytes give "350.2".
    int64_t octets = 0;
    for (const TBagPayloadFile& file : payload)
        octets += file.Size;
    const int64_t streams = int64_t(payload.size());
    oxum.Found = std::to_string(octets) + "." + std::to_string(streams);
    oxum.Listed = bag.PayloadOxum;
    // Without a listed Oxum the check agrees. A listed one that does not parse compares nullopt
    // with the pair and so disagrees.
    oxum.Agrees = !oxum.Listed || ParseOxum(*oxum.Listed) == std::pair(octets, streams);
}

} // namespace

bool TBagReport::Valid() const
{
    // Any missing line, Oxum mismatch, unverified file or disagreeing tag makes the bag invalid; a
    // bag with no manifests, no payload and no Oxum is valid.
    return Missing.empty() && Oxum.Agrees
        && std::all_of(Files.begin(), Files.end(), [](const TBagFileCheck& file) { return file.Status == fsVerified; })
        && std::all_of(Tags.begin(), Tags.end(), [](const TBagTagCheck& tag) { return tag.Agrees; });
}

TBagReport ValidateBag(const TBag& bag, const std::vector<TBagPayloadFile>& payload)
{
    TBagReport report;
    // Files is sized first because CheckPayload indexes report.Files by payload position and never
    // grows it.
    report.Files.resize(payload.size());
    CheckPayload(bag, payload, report);
    CheckTagFiles(bag, report);
    CheckOxum(bag, payload, report.Oxum);
    return report;
}
