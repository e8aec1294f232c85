// SFV, the check list most other tools read: a few comment lines (";") with
// what the other layouts say in their title block, then "name CRC" per file.
// SFV has no columns for size, dimensions, descriptions or the image CRC, and
// other tools take the last field of a line for the CRC, so nothing is added
// to the entry lines; the totals go into closing comments.
#pragma once

#include "lists/listlayout.h"

class TSfvListLayout final : public TListLayout {
public:
    explicit TSfvListLayout(const TListLayoutInput& input) : m_in(input) {}

    void Head() override;
    void Entry(const TFileEntry& entry, std::string_view name, uint32_t figure) override;
    void Tail(bool stopped, int64_t count, int64_t total) override;

private:
    TListLayoutInput m_in;
};
