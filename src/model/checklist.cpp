#include "model/checklist.h"

#include "model/asciicase.h"

#include <algorithm>
#include <cstdint>

void TCheckList::Append(std::string name, std::unique_ptr<TCheckEntry> entry)
{
    m_lines.push_back(TLine{std::move(name), std::move(entry)});
}

namespace {

// The first eight bytes of a name, upper-cased, as a number that orders like
// AsciiCase::Compare does on them (missing bytes count as 0).
uint64_t OrderPrefix(const std::string& name)
{
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
        const auto byte = i < name.size() ? static_cast<unsigned char>(AsciiCase::Upper(name[i])) : 0u;
        prefix = (prefix << 8) | byte;
    }
    return prefix;
}

} // namespace

void TCheckList::Sort()
{
    // Comparing the names themselves means two cache misses per comparison
    // once a list is large; sorting small keys that hold each name's first
    // bytes settles most comparisons without touching the names.
    struct TKey {
        uint64_t Prefix;
        size_t Index;
    };
    std::vector<TKey> keys(m_lines.size());
    for (size_t i = 0; i < m_lines.size(); ++i)
        keys[i] = TKey{OrderPrefix(m_lines[i].Name), i};
    std::sort(keys.begin(), keys.end(), [this](const TKey& a, const TKey& b) {
        if (a.Prefix != b.Prefix)
            return a.Prefix < b.Prefix;
        if (const int order = AsciiCase::Compare(m_lines[a.Index].Name, m_lines[b.Index].Name); order != 0)
            return order < 0;
        // Lines of one name keep their list order, so which of them verification
        // prefers never depends on the other lines of the list.
        return a.Index < b.Index;
    });
    std::vector<TLine> sorted;
    sorted.reserve(m_lines.size());
    for (const TKey& key : keys)
        sorted.push_back(std::move(m_lines[key.Index]));
    m_lines = std::move(sorted);
}

int TCheckList::InsertSorted(std::string name, std::unique_ptr<TCheckEntry> entry)
{
    const auto at = std::upper_bound(m_lines.begin(), m_lines.end(), name,
                                     [](const std::string& key, const TLine& line) {
                                         return AsciiCase::Compare(key, line.Name) < 0;
                                     });
    const auto placed = m_lines.insert(at, TLine{std::move(name), std::move(entry)});
    return static_cast<int>(placed - m_lines.begin());
}

int TCheckList::Find(std::string_view name) const
{
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = AsciiCase::Compare(m_lines[size_t(middle)].Name, name);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}
