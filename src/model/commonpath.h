// The leading part that all directories of the directory list share, which
// the grid leaves off when it hides common path parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace CommonPath {

// The longest leading part P of the first directory such that every directory
// begins with P (letters a-z compared ignoring case) and either ends right
// after P or goes on with "\", "/" or ":"; P is spelled as the first directory
// spells it and does not include that separator. Empty when they share no
// such part. Needs at least one directory.
//
// Folded over the directories in order: each one cuts the part so far to the
// characters both agree on, and back to the last separator when the cut falls
// inside a name ("C:\PIC" and "C:\PICS" share "C:", not "C:\PIC").
std::string Of(const std::vector<std::string>& directories);

// The part of path below common, without the "/" between them: "2019"
// for "/photos/2019" below "/photos", empty for "/photos" itself. Letters a-z
// compare ignoring case, as in Of. A path that is not below common (it cannot
// be, for a path that was searched) keeps all of itself but its leading "/".
std::string_view Below(std::string_view path, std::string_view common);

} // namespace CommonPath
