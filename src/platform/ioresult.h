// The outcome of a file operation: success, or the error number together with
// the system's own text for it (or a text of ours where the system has none),
// which is what the user is shown.
#pragma once

#include <string>

struct TIoResult {
    int Error = 0;        // errno of the failure; 0 on success
    std::string Message;  // the system's text for Error ("No such file or directory")

    bool Ok() const { return Error == 0; }
    static TIoResult Success() { return {}; }
    static TIoResult FromErrno(int error);
    // A failure whose cause the system has no text for (a refused file kind, a
    // stopped run); error still tells callers that test codes what went wrong.
    static TIoResult WithMessage(int error, std::string message) { return {error, std::move(message)}; }
};
