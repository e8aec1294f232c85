// The loaded verification list: one line per accepted list entry, each a name
// in the list file's own letter case with its TCheckEntry. Once loaded the list
// is kept sorted by name ignoring ASCII letter case, so a look-up is a
// bisection; names may repeat, kept in list order, and a look-up then yields
// the first equal name the bisection meets (not necessarily the first of them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The size of a line whose layout carries none (SFV): any file size agrees.
inline constexpr int64_t SizeNotListed = -1;

struct TCheckEntry {
    int64_t Size = 0;          // size the line gives, in bytes, or SizeNotListed
    uint32_t CheckFigure = 0;  // of the list's kind; 0 when the list carries none; for a hash
                               // list the hash's leading 32 bits, the key it is paired by
    std::string Hash;          // a hash list's whole hash, lower-case hexadecimal; else empty
    bool HasImageCRC = false;  // the line carries an image-data CRC-32
    uint32_t ImageCRC32 = 0;
    uint8_t ImageCRCKind = 0;  // which one (TImageCRCKind, model/jfifheader.h)
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t FileIndex = -1;    // index in the file list of the matched file; -1 when none
    std::string Description;
};

class TCheckList final {
public:
    struct TLine {
        std::string Name;
        std::unique_ptr<TCheckEntry> Entry;
    };

    int Count() const { return static_cast<int>(m_lines.size()); }
    bool Empty() const { return m_lines.empty(); }
    const std::string& Name(int index) const { return m_lines[size_t(index)].Name; }
    TCheckEntry& Entry(int index) { return *m_lines[size_t(index)].Entry; }
    const TCheckEntry& Entry(int index) const { return *m_lines[size_t(index)].Entry; }
    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }

    void Reserve(size_t count) { m_lines.reserve(count); }
    // Appends without keeping the order; a bulk load calls Sort() once at the end.
    void Append(std::string name, std::unique_ptr<TCheckEntry> entry);
    // Sorts by name ignoring ASCII case; equal names keep their order.
    void Sort();
    // Inserts at the line's place in name order; returns its index.
    int InsertSorted(std::string name, std::unique_ptr<TCheckEntry> entry);
    // Bisection search ignoring ASCII case; the index of an equal name, or -1.
    int Find(std::string_view name) const;
    void Clear()
    {
        m_lines.clear();
        m_folder.clear();
    }

    // The folder the paths of the lines start from, absolute: that of a list
    // naming files by their path from where it sits (md5sum and the like).
    // Empty when they start from the common folder of the searched directories.
    const std::string& Folder() const { return m_folder; }
    void SetFolder(std::string folder) { m_folder = std::move(folder); }

    std::vector<TLine>::iterator begin() { return m_lines.begin(); }
    std::vector<TLine>::iterator end() { return m_lines.end(); }
    std::vector<TLine>::const_iterator begin() const { return m_lines.begin(); }
    std::vector<TLine>::const_iterator end() const { return m_lines.end(); }

private:
    std::vector<TLine> m_lines;
    std::string m_folder;
};
