// One line of a verification list, cut into its columns: name, size, optional
// width and height, optional check figure, description. The reader is
// forgiving by dropping, not by guessing: a line that breaks any rule (a size
// field without digits, a malformed "W x H", a check figure that is not eight
// hexadecimal digits) is rejected, which is also what disposes of headings,
// rule lines, totals and HTML markup.
#pragma once

#include "lists/listoptions.h"
#include "lists/parsedline.h"

#include <cstdint>
#include <string>
#include <string_view>

// The next field of a line in the given layout: blank separated for text
// lists, tab separated for the others (whose lines the converters made tab
// separated). Advances line past it.
std::string_view TakeNextField(std::string_view& line, TListFormat format);

// Cuts line into columns as options say (an SFV line as sfvline.h reads it, a
// hash list's line as hashsumline.h does, of options.CheckKind's hash or any). Returns true and fills parsed when
// the line is accepted; false when a rule rejects it (parsed is then unspecified).
bool ParseListLine(std::string_view line, const TListOptions& options, TParsedLine& parsed);
