// One line of an SFV file (simple file verification), the check list most
// other tools write: a file name, blanks, and the file's CRC-32 as eight
// hexadecimal digits. Lines starting with ";" are comments (the writing tool,
// the date, often each file's size and time). SFV carries no size, no
// dimensions and no description, and the CRC is always the last field, so a
// name may hold blanks of any kind and number.
#pragma once

#include "lists/parsedline.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reads an SFV line into parsed: the name with the other layouts' name rule
// (parsedline.h), a backslash in it read as a folder separator "/" (as SFV
// files written on Windows separate folders), Size SizeNotListed, no dimensions, the CRC as check figure,
// no description. False for comments, blank lines and lines whose last field
// is not exactly eight hexadecimal digits or that name no file.
bool ParseSfvLine(std::string_view line, TParsedLine& parsed);

// "name CRC", the CRC as eight upper-case hexadecimal digits.
std::string SfvLine(std::string_view name, uint32_t crc);
