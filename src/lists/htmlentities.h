// HTML escaping of the texts the tool writes into HTML lists, and decoding of
// those texts when such a list is read back: &amp; &lt; &gt; &quot; and numeric
// references (&#60; &#x3C;). Names on Linux may hold "<" or "&", and only the
// escaped form keeps a table row a table row.
#pragma once

#include <string>
#include <string_view>

// The text with &, <, > and " replaced by their entities.
std::string EscapeHtml(std::string_view text);

// EscapeHtml for the text of a table cell: besides, every tab and the blanks
// at either end become numeric references, since a reader splits cells at
// tabs and trims blanks around a cell's text; decoded, the text is whole again.
std::string EscapeHtmlCell(std::string_view text);

// The text with the four named entities and numeric references replaced by
// their characters (code points above 127 as UTF-8). Anything that is not such
// an entity, an unknown name, a malformed or out-of-range number, stays as it is.
std::string DecodeHtmlEntities(std::string_view text);
