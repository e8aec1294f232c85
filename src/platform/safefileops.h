// Renaming and deleting the user's files without ever losing one. A plain
// rename(2) silently replaces whatever the new name already holds, so every
// rename here refuses an existing target; deleting refuses a file the user has
// write-protected, as the read-only attribute does on other systems.
#pragma once

#include <string>

namespace SafeFileOps {

// Renames the file `from` to `to`, never replacing a file that `to` already
// names. A change of letter case only ("a.jpg" to "A.jpg") works whether or not
// the file system folds case. Returns 0 on success, else an errno value (EEXIST
// when `to` names another file); on failure the file keeps its old name.
int RenameNoReplace(const std::string& from, const std::string& to);

// Deletes the one file `path` names (a symbolic link itself, not its target).
// A file without any write permission bit is refused with EACCES, whoever asks.
// Returns 0 on success, else an errno value; on failure nothing changed.
int DeleteFile(const std::string& path);

} // namespace SafeFileOps
