#include <gtest/gtest.h>

#include <vector>

#include "TempDir.h"
#include "deadwood/DataFile.h"
#include "deadwood/Failure.h"

namespace deadwood {
namespace {

// Reads every record the way the first pass does.
std::vector<DebrisRecord> readAll(const std::string& bytes) {
  DataFile file("test.txt", bytes);
  std::vector<DebrisRecord> records;
  DebrisRecord rec;
  file.readRecord(rec);
  records.push_back(rec);
  while (!file.atEnd()) {
    file.readRecord(rec);
    records.push_back(rec);
  }
  return records;
}

const std::vector<DebrisRecord> TwoPieces{{"Л", 24.5, 18, 6.3}, {"Х", 12, 7, 0.4}};

struct Layout {
  const char* name;
  std::string bytes;
};

class SameRecords : public ::testing::TestWithParam<Layout> {};

TEST_P(SameRecords, ReadAsTheCrewWroteThem) { EXPECT_EQ(readAll(GetParam().bytes), TwoPieces); }

INSTANTIATE_TEST_SUITE_P(
    Layouts, SameRecords,
    ::testing::Values(Layout{"Cp1251CrLf", "\xCB,24.5,18,6.3\r\n\xD5,12,7,0.4\r\n"},
                      Layout{"Cp1251NoFinalLineEnd", "\xCB,24.5,18,6.3\r\n\xD5,12,7,0.4"},
                      Layout{"Utf8Lf", "Л,24.5,18,6.3\nХ,12,7,0.4\n"},
                      Layout{"Utf8ByteOrderMark", "\xEF\xBB\xBFЛ,24.5,18,6.3\r\nХ,12,7,0.4\r\n"},
                      Layout{"CrOnly", "\xCB,24.5,18,6.3\r\xD5,12,7,0.4\r"},
                      Layout{"Quoted", "\"\xCB\",24.5,18,6.3\r\n\"\xD5\",12,7,0.4\r\n"},
                      Layout{"QuotedWithBlanks", "  \"Л\" , 24.5 ,\t18, 6.3 \n Х,12,7,0.4\n"},
                      Layout{"SplitOverTwoLines", "Л,24.5\r\n18,6.3\r\nХ,12,7,0.4\r\n"},
                      Layout{"OneLine", "Л,24.5,18,6.3,Х,12,7,0.4"},
                      Layout{"BlankLines", "\r\n  \r\nЛ,24.5,18,6.3\r\n\r\n\t\r\nХ,12,7,0.4\r\n\r\n  \r\n"},
                      Layout{"Exponents", "Л,2.45e1,18,6.3\nХ,+12,7.0,4E-1\n"},
                      Layout{"D2Rounded", "Л,24.5,18.5,6.3\nХ,12,7.4,0.4\n"},
                      // From the digits: through a double these become 6.5 and 7.5, then 6 and 8.
                      Layout{"D2JustAboveAHalf", "Л,24.5,18,6.3\nХ,12,6.50000000000000001,0.4\n"},
                      Layout{"D2JustBelowAHalf", "Л,24.5,18.49999999999999999,6.3\nХ,12,7.49999999999999999,0.4\n"}),
    [](const auto& info) { return info.param.name; });

TEST(DataFile, KeepsOtherCodesAsWritten) {
  auto recs = readAll("л,1,1,1\n\"Л \",1,1,1\nХ,1,1,1\n,1,1,1\n");
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0].SpeciesCode, "л");
  EXPECT_EQ(recs[1].SpeciesCode, "Л ");  // inside quotes the blank is part of the code
  EXPECT_EQ(recs[2].SpeciesCode, "Х");
  EXPECT_EQ(recs[3].SpeciesCode, "");
}

struct Broken {
  const char* name;
  std::string bytes;
  const char* message;
};

class RefusedFile : public ::testing::TestWithParam<Broken> {};

TEST_P(RefusedFile, NamesRecordAndField) {
  try {
    readAll(GetParam().bytes);
    FAIL() << "accepted";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedFile,
    ::testing::Values(
        Broken{"Empty", "", "Файл данных test.txt не содержит ни одной записи"},
        Broken{"OnlyBlankLines", "\r\n  \r\n", "Файл данных test.txt не содержит ни одной записи"},
        Broken{"EndsInsideRecord", "Л,1,1,1\nХ,2,2\n",
               "Файл данных test.txt, запись 2, поле PieceLen: файл кончается внутри записи"},
        Broken{"TextForNumber", "Л,1,1,1\nЛ,1,1,1\nЛ,abc,1,1\n",
               "Файл данных test.txt, запись 3, поле D1: \"abc\" не является числом"},
        Broken{"EmptyNumber", "Л,,1,1\n", "Файл данных test.txt, запись 1, поле D1: пустое поле вместо числа"},
        Broken{"EmptyAfterFinalComma", "Л,1,1,\n", "Файл данных test.txt, запись 1, поле PieceLen: пустое поле вместо числа"},
        Broken{"DecimalComma", "Л,24,5,18,6.3\n",
               "Файл данных test.txt, запись 2, поле D1: файл кончается внутри записи"},
        Broken{"QuotedNumber", "Л,\"24.5\",18,6.3\n",
               "Файл данных test.txt, запись 1, поле D1: число в кавычках \"24.5\" не является числом"},
        Broken{"Infinity", "Л,inf,18,6.3\n", "Файл данных test.txt, запись 1, поле D1: \"inf\" не является числом"},
        Broken{"NotANumber", "Л,1,nan,6.3\n", "Файл данных test.txt, запись 1, поле D2: \"nan\" не является числом"},
        Broken{"TooLarge", "Л,1,1,1e400\n", "Файл данных test.txt, запись 1, поле PieceLen: \"1e400\" вне диапазона чисел"},
        Broken{"D2OutOfRange", "Л,1,32768,1\n",
               "Файл данных test.txt, запись 1, поле D2: \"32768\" вне диапазона -32768..32767"},
        Broken{"UnclosedQuote", "\"Л,1,1,1\n", "Файл данных test.txt, запись 1, поле SpeciesCode: нет закрывающей кавычки"},
        Broken{"TextAfterQuote", "\"Л\"x,1,1,1\n",
               "Файл данных test.txt, запись 1, поле SpeciesCode: после закрывающей кавычки ожидается запятая или "
               "конец строки"},
        Broken{"ControlCharacters", std::string("Л,24\x00.5,18,6.3\n", 15),
               "Файл данных test.txt, запись 1, поле D1: \"24\\x00.5\" не является числом"},
        Broken{"Utf16", std::string("\xFF\xFE\x1B\x04,\x00" "2\x00", 8),
               "Файл данных test.txt записан в кодировке UTF-16; сохраните его как текст в Windows-1251 или UTF-8"},
        Broken{"NumberWithUnit", "Л,24.5см,18,6.3\n",
               "Файл данных test.txt, запись 1, поле D1: \"24.5см\" не является числом"}),
    [](const auto& info) { return info.param.name; });

TEST(DataFile, ReadsFromDisk) {
  testing::TempDir dir;
  const std::string path = dir.write("plot.txt", "\xCB,24.5,18,6.3\r\n");
  DataFile file(path);
  DebrisRecord rec;
  file.readRecord(rec);
  EXPECT_EQ(rec, (DebrisRecord{"Л", 24.5, 18, 6.3}));
  EXPECT_TRUE(file.atEnd());
}

TEST(DataFile, RefusesAMissingFile) {
  testing::TempDir dir;
  const std::string path = dir.dir() + "missing.txt";
  try {
    DataFile file(path);
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), "Не удалось открыть файл данных " + path);
  }
}

// A folder where the file should be (an empty Text4 names the data folder
// itself) opens, but every read fails: that must not pass for an empty file.
TEST(DataFile, RefusesAFolderInItsPlace) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "test.txt");
  const std::string path = dir.dir() + "test.txt";
  try {
    DataFile file(path);
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), "Ошибка чтения файла данных " + path);
  }
}

}  // namespace
}  // namespace deadwood
