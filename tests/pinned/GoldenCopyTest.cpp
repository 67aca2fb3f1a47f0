#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// File name to contents, for every file of a folder.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The reference's folder beside the checkout, where there is one: a change
// there must show at once, not when someone copies it again.
TEST(GoldenCopy, EqualsTheReferenceFolderBesideTheCheckout) {
  const fs::path original = DEADWOOD_SHARED_GOLDEN_DIR;
  if (!fs::is_directory(original)) GTEST_SKIP() << original << " is not there";
  EXPECT_EQ(contents(DEADWOOD_GOLDEN_DIR), contents(original));
}

}  // namespace
