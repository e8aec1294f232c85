// One line of an md5sum/sha1sum/sha256sum/sha512sum file, in either form those
// tools write:
//   GNU    "<hash>  <name>" (text mode) or "<hash> *<name>" (binary mode)
//   tagged "SHA256 (<name>) = <hash>" (written with --tag, the BSD form)
// The hash is lower- or upper-case hexadecimal of the kind's length. A name
// holding a backslash or a line break is escaped ("\\", "\n") and its line
// then starts with a backslash; nothing else is trimmed or changed in a name,
// which may hold blanks anywhere. A name may start with "./", which names the
// same file. Lines starting with "#" are comments.
#pragma once

#include "lists/parsedline.h"
#include "model/filehashes.h"

#include <optional>
#include <string>
#include <string_view>

// Reads a line into parsed: the name by the other layouts' name rule
// (parsedline.h) after unescaping and dropping "./", Size SizeNotListed, no
// dimensions, Hash the lower-case hash and CheckFigure its leading 32 bits.
// kind is the list's hash kind: when unset, the line's tag or hash length
// sets it; when set, a line of another kind is refused. False for comments,
// blank lines and lines of neither form.
bool ParseHashSumLine(std::string_view line, std::optional<THashKind>& kind, TParsedLine& parsed);

// The line coreutils writes for a file of that name and hash: GNU form in
// text mode, or tagged; escaped when the name holds a backslash or a line
// break. The name must hold no carriage return (the reader ends lines there).
std::string HashSumLine(THashKind kind, std::string_view hash, std::string_view name, bool tagged);
