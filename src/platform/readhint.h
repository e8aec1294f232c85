// Read-ahead hints: the kernel is told that a file will be read soon, so that
// it starts reading it from the device now and the read that follows finds
// the bytes in the page cache. A hint does not wait for the device, so one
// thread can keep many reads in flight, whatever the number of processors.
#pragma once

#include <string>

// The bytes at the start of a file that a hint asks for. Enough for the whole
// of most photos; of a larger file only the start is asked for, the kernel's
// own read-ahead streams the rest once the file is read front to back, and
// hinting whole large files only makes them compete for the device with the
// file being read.
constexpr long HintBytes = 256 * 1024;

// Asks the kernel to read the first HintBytes of the file Path into the page
// cache, unless its first bytes are there already (then the file is most likely cached whole
// and the hint would only cost time). Returns whether they were: a caller
// that keeps finding files cached can stop hinting. Failures count as not
// cached and are otherwise ignored: a missing hint only makes the read wait.
bool HintWillRead(const std::string& Path);
