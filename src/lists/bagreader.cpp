/*
 * Reads a bag in a fixed order: bagit.txt must declare a version and an encoding, then every
 * manifest beside it is parsed whole, each path checked by its letters and after resolving links,
 * and only then bag-info.txt is read for its Payload-Oxum. Each step returns its first fault as a
 * text naming file and line, and ReadBag stops there.
 */
#include "lists/bagreader.h"

#include "lists/parsedline.h"
#include "model/asciicase.h"
#include "platform/linereader.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Longer lines are no tag or manifest lines any tool writes.
constexpr size_t MaxLineLength = 1 << 20;

struct TTagField {
    std::string Label;
    std::string Value;
};

// The "Label: value" fields of a tag file (bagit.txt, bag-info.txt); a line
// that starts with a blank continues the value above it. Error is empty when
// the file was read whole.
struct TTagFields {
    std::vector<TTagField> Fields;
    std::string Error;
};

// Line numbers count blank lines too, so an error names the line as an editor shows it. A
// continuation is joined with one space, its leading blanks dropped: "Source: A" then "  B" gives
// "A B".
TTagFields ReadTagFields(const std::string& path, const std::string& shownName)
{
    TTagFields result;
    TLineReader reader(MaxLineLength);
    if (const TIoResult opened = reader.Open(path); !opened.Ok()) {
        result.Error = shownName + ": " + opened.Message;
        return result;
    }
    std::string line;
    for (int number = 1; reader.Next(line); ++number) {
        if (line.empty())
            continue;
        if ((line[0] == ' ' || line[0] == '\t') && !result.Fields.empty()) {
            result.Fields.back().Value += ' ';
            result.Fields.back().Value += line.substr(line.find_first_not_of(" \t"));
            continue;
        }
        const size_t colon = line.find(':');
        // A line with no colon, or one starting with it and so with an empty label, refuses the
        // whole file.
        if (colon == std::string::npos || colon == 0) {
            result.Error = shownName + " line " + std::to_string(number) + ": no \"Label: value\" field";
            return result;
        }
        // Blanks after the colon are dropped, those at the end kept; "Label:" alone gives an empty
        // value.
        const size_t value = line.find_first_not_of(" \t", colon + 1);
        result.Fields.push_back({line.substr(0, colon), value == std::string::npos ? "" : line.substr(value)});
    }
    if (!reader.Result().Ok())
        result.Error = shownName + ": " + reader.Result().Message;
    return result;
}

// The first field whose label AsciiCase::Equal matches wins; a repeated label's later values are
// never seen.
const std::string* FieldValue(const std::vector<TTagField>& fields, std::string_view label)
{
    for (const TTagField& field : fields)
        if (AsciiCase::Equal(field.Label, label))
            return &field.Value;
    return nullptr;
}

// "M.N" with digits on both sides.
bool IsVersion(std::string_view text)
{
    const size_t dot = text.find('.');
    auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Only the first dot splits: "1.0" passes, while ".1", "1." and "1.0.1" fail, the last because
    // "0.1" is no run of digits.
    return dot != std::string_view::npos && digits(text.substr(0, dot)) && digits(text.substr(dot + 1));
}

// Checks bagit.txt, whose two fields say this is a bag and how its tag files
// are written; returns why not, or an empty text.
std::string ReadDeclaration(TBag& bag)
{
    const TTagFields declaration = ReadTagFields(bag.Folder + "/bagit.txt", "bagit.txt");
    if (!declaration.Error.empty())
        return declaration.Error;
    const std::string* version = FieldValue(declaration.Fields, "BagIt-Version");
    if (version == nullptr || !IsVersion(*version))
        return "bagit.txt: no \"BagIt-Version: M.N\" line";
    // Only the presence of the encoding field is required; its value is not looked at.
    if (FieldValue(declaration.Fields, "Tag-File-Character-Encoding") == nullptr)
        return "bagit.txt: no \"Tag-File-Character-Encoding\" line";
    bag.Version = *version;
    return {};
}

// Whether the path below the bag's folder, once every symbolic link on the
// way is resolved, still lies in the folder (whose own links are resolved in
// realFolder). A path that does not exist yet resolves as far as it does.
bool ResolvesInside(const std::string& realFolder, const std::string& folder, const std::string& path)
{
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and normalises the rest, so a
    // line naming a file not yet there still has every existing link on its way followed.
    const fs::path real = fs::weakly_canonical(fs::path(folder) / path, error);
    if (error)
        return false;
    const std::string text = real.string();
    return text.size() > realFolder.size() && text.compare(0, realFolder.size(), realFolder) == 0
        && text[realFolder.size()] == '/';
}

std::string ReadManifest(const TBag& bag, const std::string& realFolder, TBagManifest& manifest)
{
    TLineReader reader(MaxLineLength);
    if (const TIoResult opened = reader.Open(bag.Folder + "/" + manifest.FileName); !opened.Ok())
        return manifest.FileName + ": " + opened.Message;
    std::string text;
    for (int number = 1; reader.Next(text); ++number) {
        // A UTF-8 byte order mark is dropped from the first line only; anywhere else those bytes
        // make the line fail the hex scan.
        if (number == 1 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        if (text.empty())
            continue;
        TBagManifestLine line;
        line.Number = number;
        std::string fault = ParseBagManifestLine(text, manifest.Kind, line);
        if (fault.empty() && !ResolvesInside(realFolder, bag.Folder, line.Path))
            fault = "the path " + line.Path + " leads out of the bag through a symbolic link";
        if (!fault.empty())
            return manifest.FileName + " line " + std::to_string(number) + ": " + fault;
        manifest.Lines.push_back(std::move(line));
    }
    if (!reader.Result().Ok())
        return manifest.FileName + ": " + reader.Result().Message;
    return {};
}

// Finds and reads every payload and tag manifest beside bagit.txt.
std::string ReadManifests(TBag& bag)
{
    std::error_code error;
    // Resolved once here for every manifest's link check, so each line is compared with the bag's
    // real folder.
    const std::string realFolder = fs::canonical(bag.Folder, error).string();
    if (error)
        return bag.Folder + ": " + error.message();
    fs::directory_iterator entries(bag.Folder, error);
    if (error)
        return bag.Folder + ": " + error.message();
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const bool tag = name.rfind("tagmanifest-", 0) == 0;
        if (!tag && name.rfind("manifest-", 0) != 0)
            continue;
        // Any name beginning with a manifest prefix must name a known kind;
        // "manifest-sha256.txt.bak" yields none and refuses the bag rather than being passed over.
        const std::optional<THashKind> kind = BagManifestKind(name, tag ? "tagmanifest-" : "manifest-");
        if (!kind)
            return name + ": an algorithm this program cannot check (md5, sha1, sha256 and sha512 it can)";
        TBagManifest manifest{name, *kind, {}};
        if (std::string fault = ReadManifest(bag, realFolder, manifest); !fault.empty())
            return fault;
        (tag ? bag.TagManifests : bag.Manifests).push_back(std::move(manifest));
    }
    if (error)
        return bag.Folder + ": " + error.message();
    // Tag manifests may be absent, a payload manifest may not: LoadBagCheckList relies on at least
    // one.
    if (bag.Manifests.empty())
        return "no payload manifest (manifest-ALG.txt)";
    auto byKind = [](const TBagManifest& a, const TBagManifest& b) { return a.Kind < b.Kind; };
    // The directory gives manifests in no fixed order; sorting by kind makes back() the same
    // manifest on every read.
    std::sort(bag.Manifests.begin(), bag.Manifests.end(), byKind);
    std::sort(bag.TagManifests.begin(), bag.TagManifests.end(), byKind);
    return {};
}

} // namespace

bool IsBagFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error) && fs::is_regular_file(fs::path(path) / "bagit.txt", error);
}

TBagReadResult ReadBag(const std::string& folder)
{
    TBagReadResult result;
    TBag& bag = result.Bag;
    std::error_code ignored;
    // lexically_normal keeps a trailing separator, so "/bag/" needs the loop; the root "/" is left
    // whole.
    bag.Folder = fs::absolute(folder, ignored).lexically_normal().string();
    while (bag.Folder.size() > 1 && bag.Folder.back() == '/')
        bag.Folder.pop_back();
    result.Error = ReadDeclaration(bag);
    if (result.Error.empty())
        result.Error = ReadManifests(bag);
    if (!result.Error.empty())
        return result;
    // bag-info.txt is optional, and so is its Payload-Oxum.
    if (fs::exists(bag.Folder + "/bag-info.txt", ignored)) {
        const TTagFields info = ReadTagFields(bag.Folder + "/bag-info.txt", "bag-info.txt");
        if (!info.Error.empty()) {
            result.Error = info.Error;
            return result;
        }
        if (const std::string* oxum = FieldValue(info.Fields, "Payload-Oxum"))
            bag.PayloadOxum = *oxum;
    }
    return result;
}

// Requires a bag ReadBag read without error, whose Manifests is then never empty, as back() needs.
THashKind LoadBagCheckList(const TBag& bag, TCheckList& list)
{
    const TBagManifest& strongest = bag.Manifests.back();
    list.Clear();
    list.Reserve(strongest.Lines.size());
    for (const TBagManifestLine& line : strongest.Lines) {
        auto entry = std::make_unique<TCheckEntry>();
        // A manifest gives no sizes, so none is listed.
        entry->Size = SizeNotListed;
        entry->Hash = line.Hash;
        entry->CheckFigure = HashPrefixFigure(line.Hash);
        list.Append(ListLineName(line.Path), std::move(entry));
    }
    // Sorted once after every line is appended, then given the bag's folder so the paths resolve
    // from it.
    list.Sort();
    list.SetFolder(bag.Folder);
    return strongest.Kind;
}
