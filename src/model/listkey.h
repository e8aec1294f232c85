// The list key of a file: the name under which it is looked up in the
// verification list. It is built so that the names marking gives a bad file
// ("Img01.JPG.BAD", "Img01.BAD") still find the line of "Img01.jpg": the key is
// everything before the first ".JPG" (or, without one, before the first dot),
// upper-cased in the ASCII letters only, followed by ".JPG".
#pragma once

#include <string>
#include <string_view>

// Stores the key of name in key and returns true; returns false, key
// unchanged, when name has no key (no dot, or a dot first).
bool ListKey(std::string_view name, std::string& key);
