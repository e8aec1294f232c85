// Seeing through renames, moves and metadata edits after a verification pass.
// Matching by name (verifyfiles.h) leaves a renamed or moved photo twice: its
// line "missing" and the file "unlisted". Here each unlisted file is looked up
// by its content among the lines no file matched, and a file whose figure
// differs from its line only because a tagger rewrote the metadata is told
// apart from damage by the CRC of its picture data.
//
// Content is a weak name when it repeats (the same photo kept twice, two lines
// of one picture), so a pair is made only when it is unique both ways: a line
// that two unlisted files match, or a file that two lines match, stays as
// verification left it. Each unlisted file costs one look-up in a hash table
// keyed on what the lines give (size and check figure), built once per pass;
// lines with equal keys are chained, and the chain is walked only to compare
// dimensions, so a million files pair in one linear pass.
#pragma once

#include "workers/algorithms/verifyfiles.h"

#include "model/checklist.h"
#include "model/fileentry.h"

#include <vector>

// Links every unlisted file (also one damaged) that is readable and examined,
// whose size and figure of `figureKind` equal those of exactly one line no
// file matched (FileIndex -1), that line matched by no other such file, and
// whose dimensions agree where the line gives them (0 = not given), with that
// line: status fsRenamed (fsDamaged for a damaged file). A line without a size
// (SizeNotListed) matches on the figure alone. VerifyFiles runs it between
// agreement and ranking, so that a photo under another line's name (swapped,
// renumbered) is that line's. Where `unpairedCopies` is given, it gets one
// flag per file, set for each file that matched such a line but not uniquely
// (a photo kept twice, both copies listed): its bytes are those of a listed
// photo, so VerifyFiles never calls it bad. Returns the number linked.
int PairRenamedFiles(TFileList& files, TCheckList& checks, TListCheckKind figureKind,
                     std::vector<bool>* unpairedCopies = nullptr);

// Runs after VerifyFiles with the same options, and changes only:
// - what PairRenamedFiles pairs among the files and lines verification left
//   unmatched (those another photo of the same name kept from pairing then),
//   only while figures are compared (options.CompareFigures): a size alone
//   names no photo.
// - a file still unlisted after that whose picture-data CRC equals, in the same
//   unique way, that of a line still unmatched (moved and re-tagged): linked,
//   status fsMetadataChanged.
// - a file linked by name whose size or figure differs, where both the file
//   and its line carry the picture-data CRC, the two are equal and the
//   dimensions agree: fsMetadataChanged.
// A damaged file stays fsDamaged in every case, though it is linked. Returns
// the number of files paired or found with their metadata changed.
int ReconcileFiles(TFileList& files, TCheckList& checks, const TVerifyOptions& options);
