#pragma once
// Whether two paths name one file: by name, by way of links or "./", or as a
// hard link. For the outputs that must not land on an input.

#include <filesystem>

namespace deadwood::cli {

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace deadwood::cli
