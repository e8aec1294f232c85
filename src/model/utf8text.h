// Names are bytes as the file system gives them; texts meant for other
// programs (JSON lines, CSV for a spreadsheet) must be valid UTF-8. One rule
// for every such text: each byte that starts no valid UTF-8 sequence (a stray
// continuation byte, an overlong form, a surrogate, a code point beyond
// U+10FFFF, a sequence cut short) is shown as U+FFFD, the replacement
// character, and everything else stays as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8Text {

// The length of the valid UTF-8 sequence that text starts with (1 for an
// ASCII byte), or 0 when none starts there or text is empty.
size_t SequenceLength(std::string_view text);

bool IsValid(std::string_view text);

// text with each byte that starts no valid sequence replaced by U+FFFD.
std::string Repaired(std::string_view text);

inline constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

} // namespace Utf8Text
