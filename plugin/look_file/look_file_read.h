// Reading a look file's bytes from disk.
#pragma once

#include <string>

namespace pv {

// The bytes of the regular file at `path`, as many as the format can use
// (372 lines of at most 44 bytes, and one more to see that a line runs
// over). False, with `bytes` empty, when the path does not name a readable
// regular file: directories, FIFOs, devices and sockets are refused without
// being read, so a load never blocks on them.
bool readLookFileBytes(const std::string& path, std::string& bytes);

// `pathload`, "/", `nameload`, ".prm": no other separator handling.
std::string lookFilePath(const std::string& folder, const std::string& name);

}  // namespace pv
