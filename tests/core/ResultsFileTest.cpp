#include <gtest/gtest.h>

#include <algorithm>

#include "TempDir.h"
#include "deadwood/Failure.h"
#include "deadwood/ResultsFile.h"

namespace deadwood {
namespace {

TEST(ResultsFile, HeaderAndRunsShareTheirColumns) {
  testing::TempDir dir;
  {
    ResultsFile f(dir.dir() + "Carbon_test.txt", ",");
    f.writeRun(12.5, 0.157079633, 3.14159265358979, 3100);
    f.writeRun(-1.5, 100000, 1e-05, 0);
  }
  const std::string text = dir.read("Carbon_test.txt");
  // After the spacing item each item starts at the next 14-column zone
  // (columns 1, 15, 29, …) that leaves at least one blank before it.
  EXPECT_EQ(text,
            "   Carbon_(t/ha)            Volum_(m3/ha)               Surface_(m2/ha)             Snag_Number\r\n"
            "    12,5       0,157079633   3,14159265358979            3100\r\n"
            "   -1,5        100000        1E-05         0\r\n");
}

TEST(ResultsFile, LongItemsMoveToTheNextZone) {
  const std::string items[4] = {"12345678901234567890123456", "a", "b", "c"};
  // 3 + 26 = 29 columns used: zone 29 has no blank before it, so 43.
  EXPECT_EQ(ResultsFile::layoutLine(items), "   12345678901234567890123456             a             b             c");
}

TEST(ResultsFile, ReplacesAnExistingFile) {
  testing::TempDir dir;
  dir.write("Carbon_x.txt", "old contents that are longer than the header line, which must all go away ...........");
  { ResultsFile f(dir.dir() + "Carbon_x.txt", "."); }
  EXPECT_EQ(dir.read("Carbon_x.txt"),
            "   Carbon_(t/ha)            Volum_(m3/ha)               Surface_(m2/ha)             Snag_Number\r\n");
}

TEST(ResultsFile, LinesAreOnDiskAsSoonAsWritten) {
  testing::TempDir dir;
  ResultsFile f(dir.dir() + "Carbon_x.txt", ".");
  f.writeRun(1, 2, 3, 4);
  const std::string text = dir.read("Carbon_x.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);  // both lines, file still open
}

TEST(ResultsFile, RefusesAFileThatCannotBeCreated) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "Carbon_x.txt");  // a folder in its place
  const std::string path = dir.dir() + "Carbon_x.txt";
  try {
    ResultsFile f(path, ".");
    FAIL();
  } catch (const Failure& e) {
    EXPECT_EQ(std::string(e.what()), "Не удалось создать файл результатов " + path);
  }
}

}  // namespace
}  // namespace deadwood
