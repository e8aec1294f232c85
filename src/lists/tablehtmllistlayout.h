// HTML with one table row per entry and a heading row of its own, in two row
// groups. A browser aligns the columns, so names are not padded to a common
// width; the name and description cells are escaped, a tab in a name as a
// character reference, so the reader's table layout gets every field back.
#pragma once

#include "lists/listlayout.h"

class TTableHtmlListLayout final : public TListLayout {
public:
    explicit TTableHtmlListLayout(const TListLayoutInput& input) : m_in(input) {}

    void Head() override;
    void Entry(const TFileEntry& entry, std::string_view name, uint32_t figure) override;
    void Tail(bool stopped, int64_t count, int64_t total) override;

private:
    TListLayoutInput m_in;
};
