// Read-ahead hints: the kernel is told that a file will be read soon, so that
// it starts reading it from the device now and the read that follows finds
// the bytes in the page cache. A hint does not wait for the device, so one
// thread can keep many reads in flight, whatever the number of processors.
#pragma once

#include <cstdint>
#include <string>

// The bytes at the start of a file that a hint asks for. Enough for the whole
// of most photos; of a larger file only the start is asked for, the kernel's
// own read-ahead streams the rest once the file is read front to back, and
// hinting whole large files only makes them compete for the device with the
// file being read.
constexpr long HintBytes = 256 * 1024;

// Asks the kernel to read the first HintBytes of the file Path, of Size bytes
// as listed, into the page cache. With Probe, also looks whether its first
// bytes are there already (then the file is most likely cached whole and a
// hint would only cost time) and returns whether they were: a caller that
// keeps finding files cached can stop hinting. The look is a read that does
// not wait: on a file not cached it starts a small read of its own. For a
// file the hint covers whole that is a second request to the device, so the
// look comes after the hint, and a caller hinting many files probes few; for
// a larger one it is what makes the kernel stream the rest of the file when
// it is read, so such a file is always looked at, first. Failures count as
// not cached and are otherwise ignored: a missing hint only makes the read
// wait.
bool HintWillRead(const std::string& Path, bool Probe, int64_t Size);
