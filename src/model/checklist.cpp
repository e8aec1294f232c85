#include "model/checklist.h"

#include "model/asciicase.h"

#include <algorithm>

void TCheckList::Append(std::string name, std::unique_ptr<TCheckEntry> entry)
{
    m_lines.push_back(TLine{std::move(name), std::move(entry)});
}

void TCheckList::Sort()
{
    std::sort(m_lines.begin(), m_lines.end(), [](const TLine& a, const TLine& b) {
        return AsciiCase::Compare(a.Name, b.Name) < 0;
    });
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
