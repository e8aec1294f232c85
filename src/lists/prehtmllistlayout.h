// HTML holding the plain-text columns in one pre-formatted block: a browser
// shows the text list as it is, and the reader reads it as text once the
// entities are decoded. Each entry line is escaped whole; padding, numbers
// and figures hold nothing to escape, so only names and descriptions change.
#pragma once

#include "lists/listlayout.h"

class TPreHtmlListLayout final : public TListLayout {
public:
    explicit TPreHtmlListLayout(const TListLayoutInput& input) : m_in(input) {}

    void Head() override;
    void Entry(const TFileEntry& entry, std::string_view name, uint32_t figure) override;
    void Tail(bool stopped, int64_t count, int64_t total) override;

private:
    TListLayoutInput m_in;
};
