#pragma once
// The bytes of the field data file, read once per Start and only from a
// regular file of a size a field survey can have.

#include <cstdint>
#include <string>

#include "deadwood/detail/FileKind.h"

namespace deadwood {

// No transect tally comes near this; a larger file is something else (an
// image, a disk dump) and would only fill memory.
inline constexpr std::uintmax_t DataFileSizeLimit = std::uintmax_t{256} << 20;  // bytes, 256 MiB

// Throws Failure naming the path (as `kind` names such a file) when it cannot be opened, is not a regular
// file (a folder, a device, a pipe), is larger than DataFileSizeLimit, or
// cannot be read. Never waits for a writer: a pipe is refused unopened.
std::string readDataBytes(const std::string& path, const FileKind& kind = DataFileKind);

}  // namespace deadwood
