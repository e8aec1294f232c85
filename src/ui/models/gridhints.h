// The hint the file grid shows for the cell under the mouse, and what the
// grid's popup menu may offer there. A file row's hint names the file and,
// once it is examined, the examination message and its JFIF density; every
// cell that stands for no readable record says "all columns are resizeable".
// The list commands of the popup are offered only for a file that suits
// them: "add to verification list" for an unlisted file, "force to
// verification list" for a bad one, "Rename to list names" and "Update list"
// for one found under another name or with other metadata (its hint says
// "listed as NAME").
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"

#include <QString>

#include <cstdint>

struct TGridHint {
    QString Text;
    bool AddToListEnabled = false;
    bool ForceToListEnabled = false;
    // "Update list" for a file paired with a line under another name or with
    // other metadata; "Rename to list names" only where the name would change
    // (a file moved to another folder keeps its name).
    bool UpdateListEnabled = false;
    bool RenameToListNameEnabled = false;
    // The file index PmGrid's tag takes, or -1 to leave the tag as it is.
    int32_t Tag = -1;

    bool operator==(const TGridHint&) const = default;
};

namespace GridHints {

inline constexpr const char* ResizeableHint = "all columns are resizeable";
inline constexpr const char* ListLineHint = "from verification list";

// The unit names of the JFIF density codes 0 to 3 ("error" for any other).
const char* DensityUnitName(int32_t DensityUnits);

// The hint of a file entry: its name alone until it is examined, else its name,
// the examination message and, on a second line after CR LF, its density;
// for a decoded file also the lines of DecodeHint.
QString FileHint(const TFileEntry& Entry);
// After CR LF, "listed as NAME" with the name of the line a renamed or
// metadata-changed file is linked to, or for an ambiguous file why it is not
// judged against that line; empty for other files and stale links.
QString ListedAsHint(const TFileEntry& Entry, const TCheckList& Lines);
// For a decoded file, after CR LF: "image data " with the verdict (and where a
// damaged picture breaks) and the decoder's message, then the image-data CRC.
QString DecodeHint(const TJFIFHeader& Header);

// The hint and popup state for the cell at Column of a grid row whose
// reference is Reference (Heading: the heading row). FilesReadable and
// LinesReadable say whether the file entries and the list lines may be read
// now (files: the pipeline is at rest, TPipeline::AtRest; lines: FCheckListBusy is
// off, since only the owner thread changes how many there are); a record that
// may not be read, or that a stale reference no longer names, gets the
// resizeable hint. Reads nothing else and changes nothing.
TGridHint HintFor(int Column, bool Heading, int32_t Reference, const TFileList& Files, bool FilesReadable,
                  const TCheckList& Lines, bool LinesReadable);

}  // namespace GridHints
