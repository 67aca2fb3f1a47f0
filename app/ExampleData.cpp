#include "ExampleData.h"

namespace deadwood::app {

std::filesystem::path installedExample(const std::filesystem::path& programDir) {
  // Where the install rules put it, relative to the programs' folder.
  return (programDir / DEADWOOD_EXAMPLE_FROM_BIN).lexically_normal();
}

ExampleCopy provideExample(const std::filesystem::path& example, const std::filesystem::path& dataDir) {
  namespace fs = std::filesystem;
  const fs::path target = dataDir / "test.txt";
  // A link to nowhere counts as there: it is the user's.
  if (fs::exists(fs::symlink_status(target))) return ExampleCopy::AlreadyThere;
  if (!fs::is_regular_file(example)) return ExampleCopy::NoExample;
  fs::create_directories(dataDir);
  // Refuses to replace a file that appeared meanwhile.
  fs::copy_file(example, target, fs::copy_options::none);
  return ExampleCopy::Copied;
}

}  // namespace deadwood::app
