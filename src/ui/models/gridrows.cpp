/*
 * Keeps each row as a fixed record in m_rows and all row text end to end in one pool, m_text. A
 * record finds its name and description by an offset and two lengths. Append writes the name parts
 * and then the description, and Truncate cuts both containers back together.
 */
#include "ui/models/gridrows.h"

void TGridRows::Reserve(size_t rows, size_t textBytes)
{
    m_rows.reserve(rows);
    m_text.reserve(textBytes);
}

void TGridRows::Clear()
{
    m_rows.clear();
    m_text.clear();
}

TGridRows::TRow& TGridRows::Append(std::span<const std::string_view> nameParts,
                                   std::string_view description)
{
    // The returned reference stays valid only until the next Append, which may reallocate m_rows.
    TRow& row = m_rows.emplace_back();
    row.TextBegin = m_text.size();
    for (std::string_view part : nameParts)
        m_text.append(part);
    row.NameLength = static_cast<uint32_t>(m_text.size() - row.TextBegin);
    m_text.append(description);
    row.DescriptionLength = static_cast<uint32_t>(description.size());
    return row;
}

void TGridRows::Truncate(int count)
{
    if (count < 0 || count >= Count())
        return;
    // Rows sit in the pool in order, so cutting the text at the first dropped row's TextBegin
    // removes the text of that row and every later one.
    m_text.resize(size_t(m_rows[size_t(count)].TextBegin));
    m_rows.resize(size_t(count));
}

std::string_view TGridRows::Name(int index) const
{
    const TRow& row = m_rows[size_t(index)];
    return std::string_view(m_text).substr(size_t(row.TextBegin), row.NameLength);
}

std::string_view TGridRows::Description(int index) const
{
    const TRow& row = m_rows[size_t(index)];
    return std::string_view(m_text).substr(size_t(row.TextBegin) + row.NameLength, row.DescriptionLength);
}

size_t TGridRows::MemoryUsed() const
{
    return m_rows.capacity() * sizeof(TRow) + m_text.capacity();
}
