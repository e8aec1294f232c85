// What the details pane says about one grid row: the list line and the file
// side by side, each field that both give and that differs marked, then what
// the examination found (header message, density, the decode's verdict and
// where the picture breaks) and the file's whole path. Assembled here from the
// records alone, so the pane only draws it and a table of cases tests it.
//
// A row stands for a file (with or without a line), or for a line no file
// matched. Either record may be one the grid may not read just now (a pass
// works on the lists): then nothing is known, exactly as for the grid's hints.
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"
#include "model/listcheckkind.h"

class TIndexSnapshot;

#include <QString>

#include <array>
#include <cstdint>
#include <string>

struct TDetailField {
    QString Label;
    QString Listed;  // empty where the line has no such field, or there is no line
    QString Found;   // empty where the file has no such figure, or there is no file
    bool Differs = false;  // both sides give it and they disagree

    bool operator==(const TDetailField&) const = default;
};

struct TDetailFacts {
    // The fields compared, in this order.
    enum TField { dfName, dfSize, dfDimensions, dfCheckFigure, dfImageCRC, dfFieldCount };

    bool Known = false;  // false: no row, or its records may not be read now; nothing below is set
    std::array<TDetailField, dfFieldCount> Fields;
    QString HeaderMessage;  // the examination's message; empty until the file is examined
    QString Density;        // "X = 72 by Y = 72 dots per inch"; empty without a readable header
    QString Decode;         // the deep check's verdict, where the picture breaks and the decoder's message
    QString IndexHistory;   // IndexHints::HistoryText; empty without an index that holds the file
    QString FullPath;       // for display; empty for a line without a file
    std::string FilePath;   // the same as file system bytes: what is opened, shown or copied
    // Where a damaged picture breaks: rows from the top known whole, of ImageRows.
    bool Damaged = false;
    int32_t IntactRows = 0;
    int32_t ImageRows = 0;

    bool operator==(const TDetailFacts&) const = default;
};

namespace DetailFacts {

// The text of Decode for a file that was examined without the deep check.
inline constexpr const char* NotDecoded = "not decoded (Options > Decode image data)";

// The facts of the grid row whose reference is Reference (TFileGridModel::
// RowReferenceRole: entry index + 1, -(line index + 1), 0 for none).
// FilesReadable and LinesReadable as for GridHints::HintFor; ListCheckKind
// is the loaded list's (TListCheckKind), which names its check figure.
// Index, when the searched folders have one, tells the file's history.
TDetailFacts For(int32_t Reference, const TFileList& Files, bool FilesReadable, const TCheckList& Lines,
                 bool LinesReadable, TListCheckKind ListCheckKind, const TIndexSnapshot* Index = nullptr);

}  // namespace DetailFacts
