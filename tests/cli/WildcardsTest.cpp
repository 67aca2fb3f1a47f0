// Data-file patterns as a Linux shell in the C locale expands them (for the
// Windows command interpreters, which pass them on as they are).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "Wildcards.h"
#include "deadwood/Failure.h"
#include "deadwood/Utf8Path.h"

namespace deadwood::cli {
namespace {

struct Match {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(Wildcards, MatchLikeAShell) {
  const Match table[] = {
      {"*.txt", "a.txt", true},
      {"*.txt", "a.txt.bak", false},
      {"*.txt", ".txt", false},           // a leading dot only by a dot
      {"*.txt", ".a.txt", false},
      {"?a.txt", ".a.txt", false},
      {".*", ".a.txt", true},
      {"a*", "a", true},                  // '*' may stand for nothing
      {"*a*b*", "xaxxbx", true},
      {"*a*b", "abab", true},             // back to the last '*' after a wrong guess
      {"*ab", "aab", true},
      {"a*b", "ab_", false},
      {"?", "Б", true},                   // one letter of two bytes
      {"??", "Б", false},
      {"?.txt", "аб.txt", false},
      {"участок?.txt", "участок7.txt", true},
      {"*Б*", "аБв", true},
      {"*.TXT", "a.txt", false},          // case as a Linux shell: it counts
      {"a.txt", "a.txt", true},
      {"", "", true},
      {"*", "", true},
      {"?", "", false},
  };
  for (const Match& m : table)
    EXPECT_EQ(matchesPattern(m.pattern, m.name), m.matches) << m.pattern << " / " << m.name;
}

class WildcardsIn : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"plots/b.txt", "plots/a.txt", "plots/Б.txt", "plots/Z.txt", "plots/.a.txt",
                             "plots/c.dat", "plots/sub/a.txt", "more/a.txt"}) {
      std::filesystem::create_directories((dir_.path() / deadwood::utf8Path(name)).parent_path());
      std::ofstream(dir_.path() / deadwood::utf8Path(name)) << "x";
    }
  }
  std::string at(const std::string& rest) const {
    const std::u8string base = (dir_.path() / "").u8string();
    return std::string(base.begin(), base.end()) + rest;
  }
  deadwood::testing::TempDir dir_;
};

TEST_F(WildcardsIn, SortedByTheBytesOfTheNames) {
  EXPECT_EQ(expandPatterns({at("plots/*.txt")}),
            (std::vector<std::string>{at("plots/Z.txt"), at("plots/a.txt"), at("plots/b.txt"), at("plots/Б.txt")}));
}

TEST_F(WildcardsIn, FolderPartsOnlyIntoFolders) {
  EXPECT_EQ(expandPatterns({at("*/a.txt")}), (std::vector<std::string>{at("more/a.txt"), at("plots/a.txt")}));
  EXPECT_EQ(expandPatterns({at("plots/*/a.txt")}), (std::vector<std::string>{at("plots/sub/a.txt")}));
  EXPECT_EQ(expandPatterns({at("p*/s?b/")}), (std::vector<std::string>{at("plots/sub/")}));
}

TEST_F(WildcardsIn, EachPatternInItsPlace) {
  EXPECT_EQ(expandPatterns({"x.txt", at("plots/?.dat"), "y.txt", at("more/*")}),
            (std::vector<std::string>{"x.txt", at("plots/c.dat"), "y.txt", at("more/a.txt")}));
}

#ifdef _WIN32
TEST_F(WildcardsIn, ALongPathsPrefixIsNoPattern) {
  const std::string prefix = "\\\\?\\";
  EXPECT_EQ(expandPatterns({prefix + at("plots\\?.dat")}), (std::vector<std::string>{prefix + at("plots\\c.dat")}));
  EXPECT_EQ(expandPatterns({prefix + at("plots\\a.txt")}), (std::vector<std::string>{prefix + at("plots\\a.txt")}));
}
#endif

TEST_F(WildcardsIn, APatternThatMatchesNothingIsNamed) {
  for (const std::string& pattern : {at("plots/*.csv"), at("none/*.txt"), at("plots/c.dat/*")}) {
    try {
      expandPatterns({at("plots/a.txt"), pattern});
      ADD_FAILURE() << pattern;
    } catch (const deadwood::Failure& f) {
      EXPECT_NE(std::string(f.what()).find("ни один файл не подходит под шаблон \"" + pattern + "\""),
                std::string::npos)
          << f.what();
    }
  }
}

}  // namespace
}  // namespace deadwood::cli
