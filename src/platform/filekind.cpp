/*
 * Turns a file mode into a result: success for a regular file, EISDIR for a directory, and EINVAL
 * with a text naming any other kind.
 */
#include "platform/filekind.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {

const char* KindName(mode_t mode)
{
    if (S_ISCHR(mode))
        return "character device";
    if (S_ISBLK(mode))
        return "block device";
    if (S_ISFIFO(mode))
        return "FIFO";
    if (S_ISSOCK(mode))
        return "socket";
    // Links and any mode that no test above matches end here.
    return "unknown kind";
}

} // namespace

TIoResult RequireRegularFile(mode_t mode)
{
    if (S_ISREG(mode))
        return TIoResult::Success();
    if (S_ISDIR(mode))
        return TIoResult::FromErrno(EISDIR);
    return TIoResult::WithMessage(EINVAL, std::string("Not a regular file (") + KindName(mode) + ")");
}
