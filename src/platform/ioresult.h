// The outcome of a file operation: success, or the error number together with
// the system's own text for it, which is what the user is shown.
#pragma once

#include <string>

struct TIoResult {
    int Error = 0;        // errno of the failure; 0 on success
    std::string Message;  // the system's text for Error ("No such file or directory")

    bool Ok() const { return Error == 0; }
    static TIoResult Success() { return {}; }
    static TIoResult FromErrno(int error);
};
