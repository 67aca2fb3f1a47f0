#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Harness.h"

namespace deadwood::fuzz {
namespace {

namespace fs = std::filesystem;

struct Input {
  std::string target;  // datafile, params, start or results
  fs::path file;
  std::string name;    // for the test's name
};

void PrintTo(const Input& i, std::ostream* os) { *os << i.target << "/" << i.file.filename().string(); }

// Files under <root>/<target>/, in name order so the test names stay put.
void collect(std::vector<Input>& out, const fs::path& root, const std::string& kind) {
  for (const char* target : {"datafile", "params", "start", "results"}) {
    const fs::path dir = root / target;
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      std::string name = kind + "_" + target + "_" + f.filename().string();
      std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      out.push_back(Input{target, f, name});
    }
  }
}

std::vector<Input> inputs() {
  std::vector<Input> all;
  collect(all, DEADWOOD_REGRESSION_DIR, "regression");
  collect(all, DEADWOOD_FUZZ_SEED_DIR, "seed");
  return all;
}

class Replayed : public ::testing::TestWithParam<Input> {};

TEST_P(Replayed, KeepsEveryPromise) {
  std::ifstream in(GetParam().file, std::ios::binary);
  ASSERT_TRUE(in) << GetParam().file;
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  const std::string& target = GetParam().target;
  try {
    if (target == "datafile")
      dataFile(bytes);
    else if (target == "params")
      paramText(bytes);
    else if (target == "results")
      resultsFile(bytes);
    else
      start(bytes);
  } catch (const Broken& b) {
    FAIL() << b.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Replayed, ::testing::ValuesIn(inputs()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace deadwood::fuzz
