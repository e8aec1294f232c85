// The md5sum/sha1sum/sha256sum/sha512sum layout: nothing but one line per
// file, byte for byte what those tools write (hashsumline.h), so that
// "cd folder && sha256sum -c --strict LIST" checks the tree. Such a file has
// no comments, title or totals (a strict check refuses any line it cannot
// read), and names each file by its path from the folder the list sits in,
// whatever name the other layouts would give it.
#pragma once

#include "lists/listlayout.h"

class THashSumListLayout final : public TListLayout {
public:
    explicit THashSumListLayout(const TListLayoutInput& input) : m_in(input) {}

    void Head() override {}
    void Entry(const TFileEntry& entry, std::string_view name, uint32_t figure) override;
    void Tail(bool, int64_t, int64_t) override {}

private:
    TListLayoutInput m_in;
};
