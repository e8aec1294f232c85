// Which files a list may be read from or written over: regular files only.
// A FIFO or a device never ends (or blocks until another process comes), and
// writing a list over a device, a socket or a directory would destroy what the
// name stands for, so both ends refuse them before any byte moves.
#pragma once

#include "platform/ioresult.h"

#include <sys/types.h>

// Success for a regular file. A directory gives the system's own "Is a
// directory"; any other kind a text naming it: "Not a regular file (FIFO)".
TIoResult RequireRegularFile(mode_t mode);
