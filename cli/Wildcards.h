#pragma once
// Data-file arguments with '*' or '?', read as a Linux shell reads them: the
// Windows command interpreters pass such a pattern on to the program as it
// is. '*' stands for any run of characters, '?' for one; both may stand in
// any part of the path (study\*\plot?.txt). A name starting with '.' is
// matched only by a part that starts with '.' itself, and the files of a
// pattern come in the byte order of their UTF-8 names, as from a shell in
// the C locale. Called on Windows only: on Linux the shell has done this,
// and a '*' left in an argument is part of a file name.

#include <string>
#include <string_view>
#include <vector>

namespace deadwood::cli {

bool hasWildcard(std::string_view text);

// Whether one name (no separators) fits one part of a pattern.
bool matchesPattern(std::string_view pattern, std::string_view name);

// The arguments with every pattern in place of the paths it matches; an
// argument without a wildcard stays as written. '/' separates folders, and on
// Windows '\' too. Throws Failure naming a pattern that matches nothing.
std::vector<std::string> expandPatterns(const std::vector<std::string>& args);

}  // namespace deadwood::cli
