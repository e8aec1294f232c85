// The strong hashes of one whole file, read once front to back, for the few
// files that are checked outside an examination (the tag files of a bag, and
// payload files the directory search leaves out). Every kind asked for is fed
// from the same chunks, so asking for two hashes still reads the file once.
#pragma once

#include "analysis/streamhashes.h"
#include "model/filehashes.h"
#include "platform/ioresult.h"

#include <string>

struct TWholeFileHashes {
    TIoResult Io;        // why the file could not be read; Hashes is then unset
    TFileHashes Hashes;  // every kind hashes was made for, in lower-case hexadecimal
};

// Reads the regular file at path through hashes (whose kinds say what is
// taken); a file that cannot be opened or read gives the system's error.
TWholeFileHashes HashWholeFile(const std::string& path, TStreamHashes& hashes);
