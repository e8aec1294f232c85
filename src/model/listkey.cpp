/*
 * Makes a file's list key from its name.
 */
#include "model/listkey.h"

#include "model/asciicase.h"

bool ListKey(std::string_view name, std::string& key)
{
    size_t stem = AsciiCase::Find(name, ".JPG");
    if (stem == std::string_view::npos)
        stem = name.find('.');
    // A leading dot gives no key, so ".jpg" alone fails, while "Img01.BAD" keys "IMG01.JPG".
    if (stem == std::string_view::npos || stem == 0)
        return false;
    key = AsciiCase::ToUpper(name.substr(0, stem));
    key += ".JPG";
    return true;
}
