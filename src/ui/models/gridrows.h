// TGridRows: what the rows of the file grid show, copied out of the two lists
// at each refresh, so the view never reads an entry that a running pass may be
// changing. A row is a small fixed record in one vector, and the names and
// descriptions of all rows sit end to end in one byte pool: a million rows
// cost a few dozen bytes each plus their text, and no row owns an allocation.
// The texts are file system and list bytes; turning them into display text is
// left to the model, at the moment a cell is drawn.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TGridRows final {
public:
    // What column 1 shows.
    enum TDimensionShown : uint8_t {
        dsUnknown = 0,     // not examined: "---" (column 3 too)
        dsWidthHeight = 1, // "%d x %d" of width and height
        dsDensity = 2,     // "%d x %d %s" of the densities and the unit's short name
    };
    // Row status codes beyond the file status codes (0 to 5).
    static constexpr uint8_t StatusMissing = 0xFE; // list line without a file
    static constexpr uint8_t StatusNone = 0xFF;    // the empty row under the headings

    struct TRow {
        int64_t Size = 0;
        uint64_t TextBegin = 0;        // name, then description, in the pool
        uint32_t NameLength = 0;
        uint32_t DescriptionLength = 0;
        int32_t Reference = 0;         // entry index + 1, -(list line index + 1), or 0
        int32_t DuplicateFlags = 0;
        int32_t DimensionA = 0;        // width or X density
        int32_t DimensionB = 0;        // height or Y density
        uint32_t CheckFigure = 0;
        uint8_t Status = StatusNone;
        uint8_t DensityUnits = 0;
        uint8_t Dimension = dsUnknown;
    };

    int Count() const { return static_cast<int>(m_rows.size()); }
    void Reserve(size_t rows, size_t textBytes);
    void Clear();

    // Appends a row whose name is the given parts joined, with its
    // description; the caller fills in the returned record.
    TRow& Append(std::span<const std::string_view> nameParts, std::string_view description);
    // Drops every row from the given index on (the rows of a fill cut short).
    void Truncate(int count);

    const TRow& Row(int index) const { return m_rows[size_t(index)]; }
    TRow& Row(int index) { return m_rows[size_t(index)]; }
    std::string_view Name(int index) const;
    std::string_view Description(int index) const;
    // Bytes held for all rows, records and pool (for the memory budget).
    size_t MemoryUsed() const;

private:
    std::vector<TRow> m_rows;
    std::string m_text;
};
