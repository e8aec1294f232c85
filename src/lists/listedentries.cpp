/*
 * Chooses the entries a generated list writes and the name each gets. Unlisted files are skipped.
 * Unreadable, damaged and unnameable files are counted and left out. The rest are kept in file
 * order under their listed name. A second pass counts lookup keys over the kept entries and gives
 * each entry whose key occurs twice or more its path below the common folder as a prefix.
 */
#include "lists/listedentries.h"

#include "lists/textcolumns.h"
#include "model/asciicase.h"
#include "model/commonpath.h"
#include "model/listkey.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool HoldsInLine(std::string_view name, TNameRule rule)
{
    // SFV names fail here on a leading ';' or any backslash. Otherwise they go on to the
    // control-character test below.
    if (rule == nrSfvLine && ((!name.empty() && name.front() == ';') || name.find('\\') != std::string_view::npos))
        return false;
    // Hash-sum names refuse only a carriage return. Other control characters pass here.
    if (rule == nrHashSumLine)
        return name.find('\r') == std::string_view::npos;
    const bool tabsAllowed = rule == nrHtmlCell;
    return std::none_of(name.begin(), name.end(), [tabsAllowed](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 and 0x7F count as control characters. Bytes from 0x80 up pass.
        return (byte < 0x20 && !(tabsAllowed && c == '\t')) || byte == 0x7F;
    });
}

// The name under which verification looks the file up: its list key, or for
// a name without one the whole name, ignoring letter case.
std::string LookupKey(std::string_view name)
{
    std::string key;
    return ListKey(name, key) ? key : AsciiCase::ToUpper(name);
}

} // namespace

TListSelection SelectListedEntries(const TFileList& files, std::string_view commonFolder, TNameRule rule)
{
    TListSelection selection;
    for (const auto& entry : files) {
        if (entry->Status == fsUnlisted)
            continue;
        if (!entry->Header || entry->Header->FUnreadable) {
            ++selection.Unreadable;
            // An entry with no header is counted both as unreadable and as not examined. One read
            // but marked unreadable counts only as unreadable.
            selection.NotExamined += entry->Header ? 0 : 1;
            continue;
        }
        if (entry->Header->Damaged()) {
            ++selection.Damaged;
            continue;
        }
        if (!HoldsInLine(entry->Name, rule)) {
            ++selection.Unnameable;
            continue;
        }
        selection.Entries.push_back({entry.get(), std::string(ListedName(entry->Name))});
    }

    std::unordered_map<std::string, uint32_t> keyCounts;
    keyCounts.reserve(selection.Entries.size());
    std::vector<std::string> keys;
    keys.reserve(selection.Entries.size());
    for (const TListedEntry& listed : selection.Entries) {
        keys.push_back(LookupKey(listed.Entry->Name));
        ++keyCounts[keys.back()];
    }
    for (size_t i = 0; i < selection.Entries.size(); ++i) {
        // A key held by one entry keeps its bare name. A shared one stays bare too when Below
        // gives an empty path.
        if (keyCounts[keys[i]] < 2)
            continue;
        TListedEntry& listed = selection.Entries[i];
        const std::string_view below = CommonPath::Below(listed.Entry->Path, commonFolder);
        if (!below.empty())
            listed.Name = std::string(below) + '/' + listed.Name;
    }
    return selection;
}
