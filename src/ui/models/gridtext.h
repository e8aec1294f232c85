// The texts the file grid shows for sizes, check figures, statuses and JFIF
// density units. They are shared by the grid model and whatever else shows the
// same figures, so every view spells a value the same way.
#pragma once

#include "model/listcheckkind.h"

#include <QString>

#include <cstdint>

struct TLocaleFormat;

namespace GridText {

// The size with the locale's thousands separators, no decimals, padded with
// blanks on the left to at least eight characters ("     512", "1,234,567"),
// as the lists print it; only blanks for SizeNotListed.
QString SizeText(int64_t size, const TLocaleFormat& locale);

// Eight upper-case hexadecimal digits with leading zeros ("0000001F").
QString CheckFigureText(uint32_t figure);

// Column text of a row's status code (TGridRows): the file status's text as
// FileStatusText gives it, empty for the codes past the file statuses.
const char* StatusText(uint8_t status, TListCheckKind listCheckKind);

// Width and height as the dimension column shows them ("640 x 480").
QString DimensionText(int32_t width, int32_t height);

// Densities and the short name of their unit as the resolution mode shows
// them ("300 x 300 in").
QString DensityText(int32_t xDensity, int32_t yDensity, int32_t units);

// Short name of a JFIF density unit code: "un", "in", "cm", "er". A code
// outside 0..3 reads as "er", the code the header scan gives odd units.
const char* DensityUnitAbbrev(int32_t units);

} // namespace GridText
