// The whole-hash test behind the 32-bit figure a hash list's line is keyed by
// (its hash's leading 32 bits): where figures agree, a hash line is the
// file's only when the whole hashes do. The line's hash length says its kind.
#pragma once

#include "model/checklist.h"
#include "model/jfifheader.h"

// True when line carries no hash, or header holds the hash of its kind and it
// equals the line's.
bool LineHashAgrees(const TJFIFHeader& header, const TCheckEntry& line);
// False only when line carries a hash whose kind header was not examined for
// (nothing can be said of the file then).
bool LineHashTaken(const TJFIFHeader& header, const TCheckEntry& line);
