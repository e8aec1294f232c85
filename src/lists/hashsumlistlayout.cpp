/*
 * Writes each file as one hash-sum line: its hash of the configured kind and its path relative to
 * the list's folder.
 */
#include "lists/hashsumlistlayout.h"

#include "lists/hashsumline.h"

#include <filesystem>

void THashSumListLayout::Entry(const TFileEntry& entry, std::string_view, uint32_t)
{
    const THashKind kind = m_in.Options.HashSum;
    std::error_code ignored;
    // The path is made absolute and normalized before it is taken relative to ListFolder. Errors
    // from absolute are ignored, and the name and figure passed in are not used.
    const std::filesystem::path file = std::filesystem::absolute(entry.FullPath(), ignored).lexically_normal();
    const std::string relative = file.lexically_relative(std::filesystem::path(m_in.ListFolder)).generic_string();
    m_in.Out.Line(HashSumLine(kind, entry.Header->FHashes.Hex[kind], relative, m_in.Options.Tagged));
}
