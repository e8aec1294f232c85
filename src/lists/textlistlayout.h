// The plain-text list: a three-line title, the text columns, the totals. The
// reader's own layout, and the one other tools read most readily.
#pragma once

#include "lists/listlayout.h"

class TTextListLayout final : public TListLayout {
public:
    explicit TTextListLayout(const TListLayoutInput& input) : m_in(input) {}

    void Head() override;
    void Entry(const TFileEntry& entry, std::string_view name, uint32_t figure) override;
    void Tail(bool stopped, int64_t count, int64_t total) override;

private:
    TListLayoutInput m_in;
};
