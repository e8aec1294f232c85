/*
 * Turns a line's name into the list's form, e.g. "PHOTO" into "PHOTO.JPG".
 */
#include "lists/parsedline.h"

#include "lists/tokenizer.h"

std::string ListLineName(std::string_view name)
{
    std::string listed(CutAfterSuffix(name, ".JPG"));
    if (listed.find('.') == std::string::npos)
        listed += ".JPG";
    return listed;
}
