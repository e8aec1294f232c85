// Reading what the user dropped onto the window. A file manager offers the
// dropped items as a text/uri-list of file: addresses; the names inside are
// percent-encoded file system bytes, which are decoded here byte for byte (not
// through text), so a name that is not valid UTF-8 reaches the search intact.
#pragma once

#include <QByteArray>

#include <string>
#include <vector>

class QMimeData;

namespace DropNames {

// The local names of a text/uri-list, in order: file: addresses of this
// machine only, percent-decoded to file system bytes. Comment lines, other
// schemes and other hosts give nothing.
std::vector<std::string> FromUriList(const QByteArray& uriList);

// The local names a drop carries that name something existing now; empty for
// a drop without a uri-list (plain text, for instance).
std::vector<std::string> ExistingLocalNames(const QMimeData& mime);

// The directory a dropped name adds: the name up to, not including, its last
// "/" (for a folder, its parent). A trailing "/" of a folder's address is not
// counted, and the root directory stays "/".
std::string DirectoryOf(std::string name);

// A directory's name as a line of the directory list: without a trailing "/"
// (the root directory stays "/").
std::string DirectoryItself(std::string name);

} // namespace DropNames
