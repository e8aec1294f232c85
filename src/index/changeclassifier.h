// ClassifyChange: what became of one indexed file, told from its record, a
// stat of it now and one read of its bytes. It is a pure function of those,
// so each rule is tested on its own; pairing a vanished path with a new one
// (a move) needs every file of the check and is the check's own step.
//
// The rules, in the order they decide:
// - its bytes could not be read: unreadable (nothing is known of them);
// - no record: the file is new;
// - the content is the recorded one: unchanged, unless it now fails to
//   decode (a file recorded before it was ever decoded);
// - the content differs but size and modification time are the recorded
//   ones: rot, since no program writes a file without moving its
//   modification time, and a restored time is what silent damage looks like;
// - the content no longer decodes clean: damaged, whatever its times;
// - the image data is the recorded one: retagged (only metadata changed);
// - else: edited.
#pragma once

#include "index/indexrecord.h"

#include <cstdint>

enum TChange : uint8_t {
    chUnchanged = 0,
    chNew = 1,
    chEdited = 2,
    chRetagged = 3,
    chMoved = 4,
    chRot = 5,
    chDamaged = 6,
    chMissing = 7,
    chUnreadable = 8,
    chChangeCount
};
// The "change" texts of the check's lines and the keys of its summary.
inline constexpr const char* ChangeNames[chChangeCount] = {"unchanged", "new",     "edited",  "retagged",  "moved",
                                                           "rot",       "damaged", "missing", "unreadable"};

// A change the index does not take: the record keeps its good figures and
// the file is reported again at every check until it is restored.
inline bool KeepsGoodFigures(TChange change)
{
    return change == chRot || change == chDamaged || change == chMissing || change == chUnreadable;
}

// What one read of a file gave.
struct TReadOutcome {
    bool Unreadable = false;
    TContentFigures Figures;
};

// The change of the file at Record's path (nullptr: the index has none there)
// found now as Now with the bytes Read gave.
TChange ClassifyChange(const TIndexRecord* Record, const TFileIdentity& Now, const TReadOutcome& Read);

// The change of a file whose bytes Read found to be the recorded ones.
TChange ClassifyRecordedContent(const TReadOutcome& Read);
