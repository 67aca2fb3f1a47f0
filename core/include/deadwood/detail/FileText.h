#pragma once
// The text of a file the program reads, in UTF-8, whichever of the two
// encodings it was saved in; refused when it is in neither or in both.

#include <string>
#include <string_view>

#include "deadwood/detail/FileKind.h"

namespace deadwood {

// `bytes` as UTF-8 text (decodeDataText), or Failure naming `shown` (the path
// as messages show it) as `kind` names such a file: UTF-16, NUL bytes of no
// text, or lines of both encodings (naming the line).
std::string decodeFileText(std::string_view shown, std::string_view bytes, const FileKind& kind = DataFileKind);

// The whole file read (readDataBytes) and decoded so.
std::string readFileText(const std::string& path, const FileKind& kind);

}  // namespace deadwood
