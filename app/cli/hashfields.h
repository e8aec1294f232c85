// The strong hashes on the command line: the --hash option's value and the
// JSON members a file's line gains for it.
#pragma once

#include "jsonwriter.h"
#include "optiontable.h"

#include "model/filehashes.h"
#include "model/jfifheader.h"

#include <optional>
#include <string_view>

// "md5,sha1,sha256,sha512" (any of them, in any order) as a set; nullopt when
// a name is none of them or the list is empty.
std::optional<THashKinds> HashKindsFromOption(std::string_view names);

// --hash H,...: the kinds into Kinds. MoreHelp, when given, adds lines to
// its help.
TCliOption HashOption(THashKinds& Kinds, const std::string& MoreHelp = "");

// One member per kind in kinds, named as the kind ("sha256"): the file's hash
// in lower-case hexadecimal, null where it was not taken (not examined, or
// the file could not be read).
void AddHashFields(TJsonWriter& line, const TJFIFHeader* header, THashKinds kinds);
