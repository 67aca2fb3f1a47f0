#pragma once
// The example data file that comes with the installed program. At the
// program's start it is copied into the data folder when no test.txt is there
// yet, so that the first Старт with the defaults has a file to read; a file
// the user has there is never touched.

#include <filesystem>

namespace deadwood::app {

enum class ExampleCopy { Copied, AlreadyThere, NoExample };

// The example beside an installed program, found from the program's folder.
std::filesystem::path installedExample(const std::filesystem::path& programDir);

// Copies `example` to `dataDir`/test.txt, making the folder when needed.
// Throws std::filesystem::filesystem_error when it cannot.
ExampleCopy provideExample(const std::filesystem::path& example, const std::filesystem::path& dataDir);

}  // namespace deadwood::app
