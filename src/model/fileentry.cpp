/*
 * Joins an entry's directory and name with "/" into one path.
 */
#include "model/fileentry.h"

std::string TFileEntry::FullPath() const
{
    std::string full;
    full.reserve(Path.size() + 1 + Name.size());
    full += Path;
    full += '/';
    full += Name;
    return full;
}
