/*
 * Validates a BagIt bag from the command line. It reads the bag and lists its payload, then
 * searches DIR/data with a scan session that takes the hash kinds of every manifest plus those
 * --hash asks for. The payload files and their hashes then go to ValidateBag. Hashes come from the
 * session's entry where the search found the file, otherwise from one whole-file read here. All
 * output is built in one string and written to standard output at once: a JSON line per payload
 * file, per missing manifest line and per tag file, then a summary line. BagForm fills the options
 * that RunBagVerification then reads.
 */
#include "bagverification.h"

#include "clicommand.h"
#include "fileentryjson.h"
#include "hashfields.h"
#include "interruption.h"
#include "jsonwriter.h"
#include "scansession.h"

#include "analysis/wholefilehashes.h"
#include "lists/bagvalidation.h"
#include "lists/listoptions.h"
#include "model/statustext.h"

#include <cstdio>
#include <map>

namespace {

// ORs the bit of each manifest's hash kind into one mask, so two manifests of the same algorithm
// add a single bit; an empty list gives 0.
THashKinds KindsOf(const std::vector<TBagManifest>& manifests)
{
    THashKinds kinds = 0;
    for (const TBagManifest& manifest : manifests)
        kinds |= HashKindBit(manifest.Kind);
    return kinds;
}

// The manifests' file names in manifest order, for the summary's manifests and tag_manifests
// arrays.
std::vector<std::string> FileNames(const std::vector<TBagManifest>& manifests)
{
    std::vector<std::string> names;
    for (const TBagManifest& manifest : manifests)
        names.push_back(manifest.FileName);
    return names;
}

// Takes each payload file's hashes from the entry the examination made of it;
// a file the search left out is read here, once for all kinds.
void CollectPayloadHashes(TScanSession& session, const std::string& folder, THashKinds kinds,
                          std::vector<TBagPayloadFile>& payload, std::vector<TFileEntry*>& entries)
{
    // Keys each examined entry by its path relative to the bag folder, the form a payload file's
    // Path takes: for "/bag/data/a.jpg" and folder "/bag" the substr drops 5 characters and leaves
    // "data/a.jpg". Every entry's full path must start with folder and a separator.
    std::map<std::string, TFileEntry*> byPath;
    for (const auto& entry : session.Files())
        byPath.emplace(entry->FullPath().substr(folder.size() + 1), entry.get());
    // One hasher for the whole mask is built once and reused for every file the session holds no
    // entry for.
    TStreamHashes hashes(kinds);
    // entries stays parallel to payload. A null slot marks a file hashed here rather than taken
    // from the session, and RunBagVerification uses that to choose how the file's line is built.
    entries.assign(payload.size(), nullptr);
    for (size_t i = 0; i < payload.size(); ++i) {
        TBagPayloadFile& file = payload[i];
        const auto found = byPath.find(file.Path);
        if (found != byPath.end()) {
            const TFileEntry& entry = *found->second;
            entries[i] = found->second;
            // A missing header counts as unreadable too. Only a readable entry's hashes are
            // copied, so an unreadable one keeps the Hashes it had.
            file.Unreadable = !entry.Header || entry.Header->FUnreadable;
            if (!file.Unreadable)
                file.Hashes = entry.Header->FHashes;
            continue;
        }
        const TWholeFileHashes read = HashWholeFile(folder + "/" + file.Path, hashes);
        // An I/O failure marks the file unreadable, but Hashes is still copied from the read
        // result.
        file.Unreadable = !read.Io.Ok();
        file.Hashes = read.Hashes;
    }
}

// Appends the bag's own members after whatever the line already holds: the path relative to the
// bag, and the manifests the check found the file differing in or not named in.
void AddBagMembers(TJsonWriter& line, const TBagPayloadFile& file, const TBagFileCheck& check)
{
    line.AddName("bag_path", file.Path)
        .AddStringArray("differs_in", check.DiffersIn)
        .AddStringArray("unlisted_in", check.UnlistedIn);
}

} // namespace

// The option's lambda and the switches write into Options by reference, so Options must outlive
// the parsing of the arguments.
TCliForm BagForm(TBagOptions& Options)
{
    TCliForm form;
    form.Selector = "--bag";
    form.Options = {
        {"--bag", "DIR",
         "validate the BagIt bag in DIR instead: bagit.txt, every payload manifest\n"
         "(manifest-ALG.txt, each of md5, sha1, sha256 and sha512 present) against\n"
         "every file below DIR/data whatever its name, the tag files against each\n"
         "tagmanifest-ALG.txt and the Payload-Oxum of bag-info.txt. A file's line\n"
         "adds bag_path and the manifests it differs in (differs_in) or is not\n"
         "named in (unlisted_in); a manifest line without its file prints\n"
         "\"missing\" with its manifest and line number, each tag file checked its\n"
         "verdict (agrees), and the summary says whether the bag is valid. Exit 0\n"
         "only for a complete and valid bag, 1 when anything differs, 2 when DIR\n"
         "is no bag: no bagit.txt, no manifest, a manifest that cannot be read or\n"
         "names a path outside the bag (../, absolute, a link leading out);\n"
         "--decode and --hash add to each file's line what they add above,\n"
         "and leave the bag's verdict to its manifests",
         "", opRequired,
         [&Options](const std::string& value) {
             // A second bag would leave the first unchecked.
             const bool first = Options.Folder.empty();
             Options.Folder = value;
             // Fails on an empty DIR and on a second --bag, though the value is stored in Options
             // either way.
             return first && !value.empty();
         }},
        SwitchOption("--decode", DecodeFieldsHelp, Options.Decode),
        HashOption(Options.Hashes),
    };
    // With both operand counts at zero, the folder comes only from --bag and no directory operand
    // is accepted.
    form.MinOperands = 0;
    form.MaxOperands = 0;
    return form;
}

int RunBagVerification(const TBagOptions& options)
{
    // A bag that cannot be read, or whose payload cannot be listed, ends the run with ceFailed and
    // a message on standard error only.
    const TBagReadResult read = ReadBag(options.Folder);
    if (!read.Ok()) {
        std::fprintf(stderr, "quillon-cli: %s: %s\n", options.Folder.c_str(), read.Error.c_str());
        return ceFailed;
    }
    const TBag& bag = read.Bag;
    // The payload is listed independently of the search, so files the search leaves out still get
    // a line.
    TBagPayload payload = ListBagPayload(bag.Folder);
    if (!payload.Error.empty()) {
        std::fprintf(stderr, "quillon-cli: %s: %s\n", options.Folder.c_str(), payload.Error.c_str());
        return ceFailed;
    }

    // Every payload file, whatever its name: the pattern takes them all.
    const THashKinds kinds = KindsOf(bag.Manifests);
    const TInterruption interruption;
    TScanSession session;
    // Ties the session to interruption so the search can be stopped part way.
    session.FollowUser(interruption);
    session.Settings().FRecurse = true;
    session.SetDecodeImages(options.Decode);
    // The session takes the manifests' kinds and the extra --hash kinds in the same read it makes
    // of each file.
    session.SetHashKinds(kinds | options.Hashes);
    // Only DIR/data is searched, recursively; the tag files are checked by ValidateBag.
    session.Search({bag.Folder + "/data"}, "*");
    if (session.Stopped()) {
        std::printf("%s", TJsonWriter().AddBool("stopped", true).Line().c_str());
        // A stopped search prints just the stopped line and no file lines. It ends with
        // ceInterrupted when that line was flushed, ceFailed when the flush failed.
        return std::fflush(stdout) == 0 ? ceInterrupted : ceFailed;
    }

    std::vector<TFileEntry*> entries;
    // Passes the same mask the session hashed with, so the files read here get exactly the kinds
    // printed below.
    CollectPayloadHashes(session, bag.Folder, kinds | options.Hashes, payload.Files, entries);
    // report.Files is indexed in step with payload.Files below, one check per payload file.
    const TBagReport report = ValidateBag(bag, payload.Files);

    std::string out;
    // Counts per status, indexed by check.Status, feed the summary's verified, bad, unreadable and
    // unlisted numbers.
    int64_t counts[fsStatusCount] = {};
    for (size_t i = 0; i < payload.Files.size(); ++i) {
        const TBagPayloadFile& file = payload.Files[i];
        const TBagFileCheck& check = report.Files[i];
        ++counts[check.Status];
        // The status text names the kind of the first manifest the file differs in, or else the
        // last manifest's kind. back() needs the bag to list at least one manifest.
        const TListCheckKind kind = ListCheckKindOf(check.FirstDiffering.value_or(bag.Manifests.back().Kind));
        TJsonWriter line;
        // A file the search found prints as a full entry line, with the decode fields under
        // --decode. A file hashed here gets only path, size and the bag's status.
        if (entries[i] != nullptr) {
            // The bag's verdict replaces the one a search without a list gave.
            entries[i]->Status = check.Status;
            line = FileEntryJson(*entries[i], kind, options.Decode);
        } else {
            line.AddName("path", bag.Folder + "/" + file.Path)
                .AddNumber("size", file.Size)
                .AddNumber("status", check.Status)
                .AddString("status_text", FileStatusText(check.Status, kind));
        }
        AddBagMembers(line, file, check);
        // Every kind in the mask gets a member: null for an unreadable file, else its hex digest.
        // For example, a sha256 manifest plus --hash md5 gives both an md5 and a sha256 member.
        for (int hash = 0; hash < hkCount; ++hash)
            if ((kinds | options.Hashes) & HashKindBit(THashKind(hash))) {
                if (file.Unreadable)
                    line.AddNull(HashNames[hash]);
                else
                    line.AddString(HashNames[hash], file.Hashes.Hex[size_t(hash)]);
            }
        line.AppendLine(out);
    }
    // Each manifest line whose file was not found gets its own line, giving the manifest and the
    // line number.
    for (const TBagMissingLine& missing : report.Missing)
        TJsonWriter()
            .AddName("bag_path", missing.Path)
            .AddString("status_text", "missing")
            .AddString("manifest", missing.Manifest)
            .AddNumber("line", missing.Number)
            .AppendLine(out);
    int64_t tagsFailed = 0;
    for (const TBagTagCheck& tag : report.Tags) {
        // The bool adds as 0 or 1, which counts the tag files that failed.
        tagsFailed += !tag.Agrees;
        TJsonWriter line;
        line.AddName("tag_file", tag.Path).AddString("manifest", tag.Manifest).AddBool("agrees", tag.Agrees);
        if (!tag.Agrees)
            line.AddString("fault", tag.Fault);
        line.AppendLine(out);
    }

    TJsonWriter summary;
    summary.AddName("bag", bag.Folder)
        .AddString("version", bag.Version)
        .AddStringArray("manifests", FileNames(bag.Manifests))
        .AddStringArray("tag_manifests", FileNames(bag.TagManifests))
        .AddNumber("payload_files", int64_t(payload.Files.size()))
        .AddNumber("verified", counts[fsVerified])
        .AddNumber("bad", counts[fsCheckDiffers])
        .AddNumber("unreadable", counts[fsUnreadable])
        .AddNumber("unlisted", counts[fsUnlisted])
        .AddNumber("missing", int64_t(report.Missing.size()))
        .AddNumber("tag_files", int64_t(report.Tags.size()))
        .AddNumber("tag_files_failed", tagsFailed);
    // payload_oxum is null when the bag lists none, while the value found is printed either way.
    if (report.Oxum.Listed)
        summary.AddString("payload_oxum", *report.Oxum.Listed);
    else
        summary.AddNull("payload_oxum");
    summary.AddString("payload_oxum_found", report.Oxum.Found)
        .AddBool("payload_oxum_agrees", report.Oxum.Agrees)
        .AddBool("valid", report.Valid());
    summary.AppendLine(out);
    // One write for every line, made only after validation and the summary are complete.
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return ceFailed;
    // ceAttention for any difference; ceFailed is reserved for output that could not be flushed.
    return report.Valid() ? ceOk : ceAttention;
}
