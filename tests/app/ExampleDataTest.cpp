#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ExampleData.h"
#include "TempDir.h"

namespace deadwood::app {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ExampleCase {
  const char* name;
  bool exampleInstalled;
  bool dataFolderThere;
  const char* userFile;  // test.txt already in the data folder, or null
  ExampleCopy outcome;
  const char* afterwards;  // test.txt in the data folder then, or null for none
};
void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.name; }

class ProvideExample : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ProvideExample, CopiesOnlyWhereNoTestTxtIs) {
  const ExampleCase& c = GetParam();
  testing::TempDir root;
  const fs::path example = root.path() / "share/deadwood/examples/test.txt";
  if (c.exampleInstalled) {
    fs::create_directories(example.parent_path());
    std::ofstream(example, std::ios::binary) << "Л,24.5,18,6.3\r\n";
  }
  const fs::path dataDir = root.path() / "home/ORVE/debris";
  if (c.dataFolderThere) fs::create_directories(dataDir);
  if (c.userFile) std::ofstream(dataDir / "test.txt", std::ios::binary) << c.userFile;

  EXPECT_EQ(provideExample(example, dataDir), c.outcome);
  if (c.afterwards)
    EXPECT_EQ(read(dataDir / "test.txt"), c.afterwards);
  else
    EXPECT_FALSE(fs::exists(dataDir / "test.txt"));
  // Without anything to copy the data folder is not made.
  EXPECT_EQ(fs::exists(dataDir), c.dataFolderThere || c.outcome == ExampleCopy::Copied);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProvideExample,
    ::testing::Values(
        ExampleCase{"IntoAnEmptyDataFolder", true, true, nullptr, ExampleCopy::Copied, "Л,24.5,18,6.3\r\n"},
        ExampleCase{"DataFolderMade", true, false, nullptr, ExampleCopy::Copied, "Л,24.5,18,6.3\r\n"},
        ExampleCase{"UsersFileKept", true, true, "Е,1,1,1\n", ExampleCopy::AlreadyThere, "Е,1,1,1\n"},
        ExampleCase{"UsersEmptyFileKept", true, true, "", ExampleCopy::AlreadyThere, ""},
        ExampleCase{"NotInstalled", false, false, nullptr, ExampleCopy::NoExample, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProvideExample, ALinkToNowhereIsTheUsers) {
  testing::TempDir root;
  const fs::path example = root.path() / "example.txt";
  std::ofstream(example) << "Л,1,1,1\n";
  fs::create_symlink(root.path() / "gone.txt", root.path() / "test.txt");
  EXPECT_EQ(provideExample(example, root.path()), ExampleCopy::AlreadyThere);
  EXPECT_FALSE(fs::exists(root.path() / "gone.txt"));
}

TEST(ProvideExample, AFolderThatCannotBeMadeThrows) {
  testing::TempDir root;
  const fs::path example = root.path() / "example.txt";
  std::ofstream(example) << "Л,1,1,1\n";
  std::ofstream(root.path() / "ORVE") << "a file where the folder should be";
  EXPECT_THROW(provideExample(example, root.path() / "ORVE/debris"), fs::filesystem_error);
}

TEST(InstalledExample, BesideTheProgramsFolder) {
  EXPECT_EQ(installedExample("/usr/bin"), fs::path("/usr/share/deadwood/examples/test.txt"));
  EXPECT_EQ(installedExample("/opt/deadwood/bin"), fs::path("/opt/deadwood/share/deadwood/examples/test.txt"));
}

}  // namespace
}  // namespace deadwood::app
