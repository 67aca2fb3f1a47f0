#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "TempDir.h"
#include "deadwood/detail/DataBytes.h"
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

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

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
                      Layout{"SplitOverThreeLines", "Л\r\n24.5,18\r\n6.3\r\nХ,12,7,0.4\r\n"},
                      Layout{"SplitAroundABlankLine", "Л,24.5,18\r\n\r\n6.3\r\nХ,12,7,0.4\r\n"},
                      Layout{"BlankLines", "\r\n  \r\nЛ,24.5,18,6.3\r\n\r\n\t\r\nХ,12,7,0.4\r\n\r\n  \r\n"},
                      Layout{"Exponents", "Л,2.45e1,18,6.3\nХ,+12,7.0,4E-1\n"},
                      Layout{"D2Rounded", "Л,24.5,18.5,6.3\nХ,12,7.4,0.4\n"},
                      // From the digits: through a double these become 6.5 and 7.5, then 6 and 8.
                      Layout{"D2JustAboveAHalf", "Л,24.5,18,6.3\nХ,12,6.50000000000000001,0.4\n"},
                      Layout{"D2JustBelowAHalf", "Л,24.5,18.49999999999999999,6.3\nХ,12,7.49999999999999999,0.4\n"},
                      // As spreadsheets save them.
                      Layout{"CommaHeader", "Порода,D1,D2,Длина\r\nЛ,24.5,18,6.3\r\nХ,12,7,0.4\r\n"},
                      Layout{"SemicolonDecimalComma", "\xCB;24,5;18;6,3\r\n\xD5;12;7;0,4\r\n"},
                      Layout{"SemicolonHeader",
                             "Порода;D1 (см);D2 (см);Длина (м)\r\nЛ;24,5;18;6,3\r\nХ;12;7;0,4\r\n"},
                      Layout{"SemicolonDecimalPoint", "Л;24.5;18;6.3\nХ;12;7;0.4\n"},
                      Layout{"SemicolonQuotedCodes", "\"Л\";24,5;18;6,3\r\n\"Х\";12;7;0,4\r\n"},
                      Layout{"SemicolonEmptyRows", "Л;24,5;18;6,3\r\n;;;\r\nХ;12;7;0,4\r\n;;;\r\n;;;\r\n"},
                      Layout{"SemicolonSplitRecord", "Л;24,5\r\n18;6,3\r\nХ;12;7;0,4\r\n"},
                      // The first line holds the code alone: the next one decides the separator.
                      Layout{"SemicolonSplitAfterTheCode", "Л\r\n24,5;18;6,3\r\nХ;12;7;0,4\r\n"},
                      Layout{"TabDecimalPoint", "Л\t24.5\t18\t6.3\nХ\t12\t7\t0.4\n"},
                      Layout{"TabDecimalComma", "Л\t24,5\t18\t6,3\r\nХ\t12\t7\t0,4\r\n"},
                      Layout{"TabHeaderCp1251",
                             "\xCF\xEE\xF0\xEE\xE4\xE0\tD1\tD2\t\xC4\xEB\xE8\xED\xE0\r\n\xCB\t24,5\t18\t6,3\r\n"
                             "\xD5\t12\t7\t0,4\r\n"},
                      Layout{"TabBlanksBeside", "Л \t 24,5\t18 \t6,3\nХ\t12\t7\t0,4\n"},
                      // The same from decimal commas.
                      Layout{"SemicolonD2JustBelowAHalf", "Л;24,5;18,49999999999999999;6,3\nХ;12;7,49999999999999999;0,4\n"}),
    [](const auto& info) { return info.param.name; });

TEST(DataFile, KeepsOtherCodesAsWritten) {
  auto recs = readAll("л,1,1,1\n\"Л \",1,1,1\nХ,1,1,1\n,1,1,1\n");
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0].SpeciesCode, "л");
  EXPECT_EQ(recs[1].SpeciesCode, "Л ");  // inside quotes the blank is part of the code
  EXPECT_EQ(recs[2].SpeciesCode, "Х");
  EXPECT_EQ(recs[3].SpeciesCode, "");
}

// Windows-1251 bytes that happen to form UTF-8 characters here and there are
// no evidence of UTF-8: a file that is not UTF-8 as a whole is Windows-1251.
struct Cp1251Codes {
  const char* name;
  std::string bytes;
  std::vector<std::string> codes;
};

void PrintTo(const Cp1251Codes& c, std::ostream* os) { *os << c.name; }

class StaysCp1251 : public ::testing::TestWithParam<Cp1251Codes> {};

TEST_P(StaysCp1251, AsAWhole) {
  const auto recs = readAll(GetParam().bytes);
  std::vector<std::string> codes;
  for (const DebrisRecord& r : recs) codes.push_back(r.SpeciesCode);
  EXPECT_EQ(codes, GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StaysCp1251,
    ::testing::Values(
        // In «БЕРЁЗА» the bytes of «РЁ» (D0 A8) are also a UTF-8 letter.
        Cp1251Codes{"AccidentalPairInALine", "\xC1\xC5\xD0\xA8\xC7\xC0,24.5,18,6.3\r\n\xCB,12,7,0.4\r\n",
                    {"БЕРЁЗА", "Л"}},
        // «Х» and a no-break space (D5 A0) are a whole line of valid UTF-8.
        Cp1251Codes{"NoBreakSpaceAfterACode", "\xCB;24,5;18;6,3\r\n\xD5\xA0;20,4;7;0,4\r\n", {"Л", "Х\u00A0"}},
        Cp1251Codes{"NoBreakSpaceOnTheFirstLine", "\xD5\xA0;20,4;7;0,4\r\n\xCB;24,5;18;6,3\r\n", {"Х\u00A0", "Л"}},
        Cp1251Codes{"AfterAHeader",
                    "\xCF\xEE\xF0\xEE\xE4\xE0;D1;D2;\xC4\xEB\xE8\xED\xE0\r\n\xD5\xA0;20,4;7;0,4\r\n",
                    {"Х\u00A0"}}),
    [](const auto& info) { return info.param.name; });

struct Broken {
  const char* name;
  std::string bytes;
  std::string message;
};

void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class RefusedFile : public ::testing::TestWithParam<Broken> {};

TEST_P(RefusedFile, NamesRecordAndField) {
  try {
    readAll(GetParam().bytes);
    FAIL() << "accepted";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), GetParam().message);
  }
}

const std::string Causes = " — возможно, ";
const std::string OnlyFour = "лишний столбец: в строке должны быть только порода, D1, D2 и длина";
const std::string Missing = "пропущено поле: в строке должны быть порода, D1, D2 и длина";
const std::string Mixed = "; во всём файле разделитель должен быть один";
const std::string OneEncoding = "; сохраните весь файл в одной кодировке (UTF-8 или Windows-1251)";
// Text as a spreadsheet saves it as "Unicode", without the byte order mark.
std::string utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

const std::string Utf16NoMark =
    "Файл данных test.txt записан в кодировке UTF-16 без метки порядка байтов; сохраните его как текст в "
    "Windows-1251 или UTF-8";
const std::string NulBytes =
    "Файл данных test.txt содержит нулевые байты — это не текстовый файл данных; укажите файл с записями фрагментов";

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedFile,
    ::testing::Values(
        Broken{"Empty", "", "Файл данных test.txt не содержит ни одной записи"},
        Broken{"OnlyBlankLines", "\r\n  \r\n", "Файл данных test.txt не содержит ни одной записи"},
        Broken{"OnlyAHeader", "Порода;D1;D2;Длина\r\n", "Файл данных test.txt не содержит ни одной записи"},
        Broken{"TextForNumber", "Л,1,1,1\nЛ,1,1,1\nЛ,abc,1,1\n",
               "Файл данных test.txt, строка 3, запись 3, поле D1: \"abc\" не является числом"},
        Broken{"EmptyNumber", "Л,,1,1\n", "Файл данных test.txt, строка 1, запись 1, поле D1: пустое поле вместо числа"},
        Broken{"EmptyLastField", "Л,1,1,\n",
               "Файл данных test.txt, строка 1, запись 1, поле «длина»: пустое поле вместо числа"},
        Broken{"QuotedNumber", "Л,\"24.5\",18,6.3\n",
               "Файл данных test.txt, строка 1, запись 1, поле D1: число в кавычках \"24.5\" не является числом"},
        Broken{"Infinity", "Л,inf,18,6.3\n", "Файл данных test.txt, строка 1, запись 1, поле D1: \"inf\" не является числом"},
        Broken{"NotANumber", "Л,1,nan,6.3\n", "Файл данных test.txt, строка 1, запись 1, поле D2: \"nan\" не является числом"},
        Broken{"TooLarge", "Л,1,1,1e400\n",
               "Файл данных test.txt, строка 1, запись 1, поле «длина»: \"1e400\" вне диапазона чисел"},
        Broken{"D2OutOfRange", "Л,1,32768,1\n",
               "Файл данных test.txt, строка 1, запись 1, поле D2: \"32768\" вне диапазона -32768..32767"},
        Broken{"UnclosedQuote", "\"Л,1,1,1\n",
               "Файл данных test.txt, строка 1, запись 1, поле «код породы»: нет закрывающей кавычки"},
        Broken{"TextAfterQuote", "\"Л\"x,1,1,1\n",
               "Файл данных test.txt, строка 1, запись 1, поле «код породы»: после закрывающей кавычки ожидается "
               "запятая или конец строки"},
        Broken{"ControlCharacters", std::string("Л,24\x00.5,18,6.3\n", 15),
               "Файл данных test.txt, строка 1, запись 1, поле D1: \"24\\x00.5\" не является числом"},
        Broken{"Utf16", std::string("\xFF\xFE\x1B\x04,\x00" "2\x00", 8),
               "Файл данных test.txt записан в кодировке UTF-16; сохраните его как текст в Windows-1251 или UTF-8"},
        Broken{"NumberWithUnit", "Л,24.5см,18,6.3\n",
               "Файл данных test.txt, строка 1, запись 1, поле D1: \"24.5см\" не является числом"},
        // Lines, not records: blank lines, a header and a split record count.
        Broken{"LineAfterBlankLines", "\r\n\r\nЛ,abc,1,1\r\n",
               "Файл данных test.txt, строка 3, запись 1, поле D1: \"abc\" не является числом"},
        Broken{"LineAfterHeader", "Порода;D1;D2;Длина\r\nЛ;24,5;18;6,3\r\nХ;12,5,1;7;0,4\r\n",
               "Файл данных test.txt, строка 3, запись 2, поле D1: \"12,5,1\" не является числом"},
        Broken{"SecondLineOfASplitRecord", "Л,24.5\r\n18,x\r\n",
               "Файл данных test.txt, строка 2, запись 1, поле «длина»: \"x\" не является числом"},
        Broken{"LineEndInsideQuotes", "\"Л\r\nX\",abc,1,1\n",
               "Файл данных test.txt, строка 2, запись 1, поле D1: \"abc\" не является числом"},
        // A record would begin in the middle of a line.
        Broken{"ExtraColumn", "7,1,24.5,18,6.3\r\n7,2,12,7,0.4\r\n",
               "Файл данных test.txt, строка 1: 5 полей вместо 4" + Causes + OnlyFour},
        Broken{"ExtraColumnAfterTheCode", "Л,24.5,18,6.3\nХ,7,12.5,7,0.4\n",
               "Файл данных test.txt, строка 2: 5 полей вместо 4" + Causes + OnlyFour},
        Broken{"DecimalCommas", "Л,24.5,18,6.3\nХ,12,7,0.4\nЛ,24,5,18,6,3\n",
               "Файл данных test.txt, строка 3: 6 полей вместо 4" + Causes +
                   "десятичная запятая: в файле данных дробная часть отделяется точкой"},
        Broken{"OneDecimalComma", "Л,24,5,18,6.3\n",
               "Файл данных test.txt, строка 1: 5 полей вместо 4" + Causes +
                   "десятичная запятая: в файле данных дробная часть отделяется точкой"},
        Broken{"MissingField", "Л,24.5,18\r\nХ,12,7,0.4\r\n",
               "Файл данных test.txt, строка 1: 3 поля вместо 4" + Causes + Missing},
        Broken{"MissingFieldOnTheLastLine", "Л,1,1,1\nХ,2,2\n",
               "Файл данных test.txt, строка 2: 3 поля вместо 4" + Causes + Missing},
        Broken{"OneFieldThenARecord", "Л\r\n\r\nХ,12,7,0.4\r\n",
               "Файл данных test.txt, строка 1: 1 поле вместо 4" + Causes + Missing},
        // A first line without separators decides none: an empty semicolon
        // row is no line of another shape, and a later line decides.
        Broken{"OneFieldThenAnEmptySemicolonRow", "Л\r\n;;;\r\n",
               "Файл данных test.txt, строка 1: 1 поле вместо 4" + Causes + Missing},
        Broken{"SplitAfterTheCodeWithSemicolons", "Л\r\n-;;\r\n",
               "Файл данных test.txt, строка 2, запись 1, поле D1: \"-\" не является числом"},
        Broken{"TrailingComma", "Л,24.5,18,6.3,\r\nХ,12,7,0.4,\r\n",
               "Файл данных test.txt, строка 1: 5 полей вместо 4" + Causes +
                   "запятая в конце строки: после длины ничего не пишется"},
        Broken{"TrailingSemicolons", "Л;24,5;18;6,3;;\r\n",
               "Файл данных test.txt, строка 1: 6 полей вместо 4" + Causes +
                   "точка с запятой в конце строки: после длины ничего не пишется"},
        Broken{"TwoRecordsOnOneLine", "Л,24.5,18,6.3,Х,12,7,0.4",
               "Файл данных test.txt, строка 1: 8 полей вместо 4" + Causes +
                   "несколько записей в одной строке: каждая запись начинается с новой строки"},
        Broken{"TabsWithAnExtraColumn", "Л\t24,5\t18\t6,3\t1\n",
               "Файл данных test.txt, строка 1: 5 полей вместо 4" + Causes + OnlyFour},
        // One separator per file, decided by its first line.
        Broken{"CommaLineInASemicolonFile", "Л;24,5;18;6,3\r\nХ,12,7,0.4\r\n",
               "Файл данных test.txt, строка 2: поля разделены запятой, а в строке 1 — точкой с запятой" + Mixed},
        Broken{"TabLineInACommaFile", "\r\nЛ,24.5,18,6.3\nЛ,24.5,18,6.3\nХ\t12\t7\t0.4\n",
               "Файл данных test.txt, строка 4: поля разделены табуляцией, а в строке 2 — запятой" + Mixed},
        Broken{"SemicolonLineInATabFile", "Порода\tD1\tD2\tДлина\nЛ\t24,5\t18\t6,3\nХ;12;7;0,4\n",
               "Файл данных test.txt, строка 3: поля разделены точкой с запятой, а в строке 1 — табуляцией" + Mixed},
        // Read as Windows-1251, every UTF-8 "Л" would silently turn conifer.
        Broken{"Utf8WithOneCp1251Line", "Л,24.5,18,6.3\r\nХ,12,7,0.4\r\n\xCB,9,8,1.5\r\n",
               "Файл данных test.txt, строка 3: текст не в UTF-8, хотя строка 1 записана в UTF-8" + OneEncoding},
        Broken{"Cp1251LineBeforeUtf8", "\xCB,9,8,1.5\n\n1,2,3,4\n" "Л,24.5,18,6.3\n",
               "Файл данных test.txt, строка 1: текст не в UTF-8, хотя строка 4 записана в UTF-8" + OneEncoding},
        Broken{"ByteOrderMarkThenCp1251", "\xEF\xBB\xBF" "1,2,3,4\r\n\xCB,9,8,1.5\r\n",
               "Файл данных test.txt, строка 2: текст не в UTF-8, хотя строка 1 записана в UTF-8" + OneEncoding},
        // The mark is the only sign of UTF-8: the line is not said to be UTF-8.
        Broken{"ByteOrderMarkThenCp1251OnItsLine", "\xEF\xBB\xBF\xCB,9,8,1.5\r\n\xD5,1,1,1\r\n",
               "Файл данных test.txt, строка 1: байт 0xCB не из UTF-8, хотя файл начинается меткой порядка байтов "
               "UTF-8" + OneEncoding},
        Broken{"ByteOrderMarkThenCp1251AfterText", "\xEF\xBB\xBF" "1,2,3,\xC4\r\n",
               "Файл данных test.txt, строка 1: байт 0xC4 не из UTF-8, хотя файл начинается меткой порядка байтов "
               "UTF-8" + OneEncoding},
        // Saved as "Unicode" without the mark, or no text at all.
        Broken{"Utf16LittleEndianWithoutMark", utf16(u"Л,24,18,6\r\nХ,12,7,1\r\n", false), Utf16NoMark},
        Broken{"Utf16BigEndianWithoutMark", utf16(u"1,2,3,4\n", true), Utf16NoMark},
        Broken{"NulBytes", std::string(4096, '\0'), NulBytes},
        Broken{"NulBytesAfterARecord", "Л,24.5,18,6.3\r\n" + std::string(100, '\0'), NulBytes},
        // A first line of not-numbers is a header only when its first field is
        // no code of a later record.
        Broken{"FirstLineWithACodeOfTheFile", "Л;?;?;?\r\nЛ;20;18;5\r\nХ;12;7;0,4\r\n",
               "Файл данных test.txt, строка 1, запись 1, поле D1: \"?\" не является числом"},
        Broken{"FirstLineWithACodeOfASplitRecord", "Х,a,b,c\nЛ,1,1,1\nХ,2\n2,2\n",
               "Файл данных test.txt, строка 1, запись 1, поле D1: \"a\" не является числом"},
        Broken{"QuotedCodeInTheFirstLine", "\"Л\";D1;D2;L\r\nЛ;20;18;5\r\n",
               "Файл данных test.txt, строка 1, запись 1, поле D1: \"D1\" не является числом"},
        // A quoted text is cut after 40 characters, whatever its length.
        Broken{"LongFieldCut", "Л," + std::string(100000, '7') + "x,18,6.3\n",
               "Файл данных test.txt, строка 1, запись 1, поле D1: \"" + std::string(40, '7') + "…\" не является числом"},
        Broken{"LongCyrillicFieldCut", "Л,24.5,18,длина" + std::string(60, '!') + "\n",
               "Файл данных test.txt, строка 1, запись 1, поле «длина»: \"длина" + std::string(35, '!') +
                   "…\" не является числом"},
        Broken{"ControlCharactersCut", "Л," + std::string(45, '\x01') + ",18,6.3\n",
               "Файл данных test.txt, строка 1, запись 1, поле D1: \"" + [] {
                 std::string shown;
                 for (int i = 0; i < 40; ++i) shown += "\\x01";
                 return shown;
               }() + "…\" не является числом"},
        // The program's own output given as data.
        Broken{"ResultsFile",
               "   Carbon_(t/ha)            Volum_(m3/ha)               Surface_(m2/ha)             Snag_Number\r\n"
               "    33,8075758626759         162,014871796246            2953,83162652323            832\r\n",
               "Файл данных test.txt — это файл результатов программы (он начинается заголовком Carbon_(t/ha)), "
               "а не полевые данные; укажите файл с записями фрагментов"}),
    [](const auto& info) { return info.param.name; });

TEST(DataFile, AResultsFileIsToldApart) {
  EXPECT_THROW(DataFile("Carbon_test.txt", "\xEF\xBB\xBF\r\n  Carbon_(t/ha) Volum_(m3/ha)\r\n"), ResultsFileAsData);
}

// What is not a regular file is refused before anything is read: a device
// would fill memory, a pipe without a writer would wait for ever.
struct NotAFile {
  const char* name;
  std::function<std::string(testing::TempDir&)> make;  // the path to read
  std::string message;                                  // after the path
};

void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.name; }

class RefusedBeforeReading : public ::testing::TestWithParam<NotAFile> {};

TEST_P(RefusedBeforeReading, WithItsKindNamed) {
  testing::TempDir dir;
  const std::string path = GetParam().make(dir);
  try {
    DataFile file(path);
    FAIL() << "accepted";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), "Файл данных " + path + GetParam().message);
  }
}

const std::string NotRegular = " не является обычным файлом (это устройство, канал или сокет); укажите файл с записями";

// A pipe whose writer never writes; the test's own descriptors stay open.
std::string pipePath() {
  static int fds[2] = {-1, -1};
  if (fds[0] < 0 && ::pipe(fds) != 0) return "pipe failed";
  return "/dev/fd/" + std::to_string(fds[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedBeforeReading,
    ::testing::Values(
        // An empty Text4 names the data folder itself.
        NotAFile{"Folder",
                 [](testing::TempDir& d) {
                   std::filesystem::create_directory(d.path() / "test.txt");
                   return d.dir() + "test.txt";
                 },
                 " — это папка, а не файл"},
        NotAFile{"EndlessDevice", [](testing::TempDir&) { return std::string("/dev/zero"); }, NotRegular},
        NotAFile{"FifoWithoutWriter",
                 [](testing::TempDir& d) {
                   const std::string p = d.dir() + "fifo.txt";
                   ::mkfifo(p.c_str(), 0600);
                   return p;
                 },
                 NotRegular},
        NotAFile{"PipeAsStandardInput", [](testing::TempDir&) { return pipePath(); }, NotRegular},
        // Sparse: no disk is filled to show it.
        NotAFile{"LargerThanTheLimit",
                 [](testing::TempDir& d) {
                   const std::string p = d.write("huge.txt", "Л,24.5,18,6.3\n");
                   std::filesystem::resize_file(p, DataFileSizeLimit + 1);
                   return p;
                 },
                 " слишком велик: 268435457 байт, больше предела 268435456 байт (256 МиБ)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened is refused with the reason, in Russian
// whatever the locale.
struct Unopened {
  const char* name;
  std::function<std::string(testing::TempDir&)> make;  // the path to read
  std::string reason;
};

void PrintTo(const Unopened& c, std::ostream* os) { *os << c.name; }

class RefusedUnopened : public ::testing::TestWithParam<Unopened> {};

TEST_P(RefusedUnopened, WithTheReason) {
  testing::TempDir dir;
  const std::string path = GetParam().make(dir);
  if (path.empty()) GTEST_SKIP() << "root reads every file";
  try {
    DataFile file(path);
    FAIL() << "accepted";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), "Не удалось открыть файл данных " + path + ": " + GetParam().reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusedUnopened,
    ::testing::Values(
        Unopened{"Missing", [](testing::TempDir& d) { return d.dir() + "none.txt"; }, "нет такого файла или папки"},
        Unopened{"MissingFolder", [](testing::TempDir& d) { return d.dir() + "plots/a.txt"; },
                 "нет такого файла или папки"},
        Unopened{"NameOver255Bytes", [](testing::TempDir& d) { return d.dir() + std::string(256, 'a') + ".txt"; },
                 "слишком длинное имя файла"},
        Unopened{"FileInPlaceOfAFolder",
                 [](testing::TempDir& d) { return d.write("plots", "Л,1,1,1\n") + "/a.txt"; },
                 "часть пути — не папка"},
        Unopened{"NoRightToRead",
                 [](testing::TempDir& d) {
                   if (::geteuid() == 0) return std::string();
                   const std::string p = d.write("a.txt", "Л,1,1,1\n");
                   std::filesystem::permissions(p, std::filesystem::perms::none);
                   return p;
                 },
                 "нет прав на чтение"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file name is shown as the data file's texts are: a terminal is not driven
// by an escape in it, a NUL does not end the message.
TEST(DataFile, NamesTheFileWithItsControlCharactersShown) {
  try {
    DataFile file("a\x1B[2J.txt", "");
    DebrisRecord rec;
    file.readRecord(rec);
    ADD_FAILURE() << "accepted";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), "Файл данных a\\x1B[2J.txt не содержит ни одной записи");
  }
  testing::TempDir dir;
  try {
    DataFile file(dir.dir() + "b\n.txt");
    ADD_FAILURE() << "accepted";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), "Не удалось открыть файл данных " + dir.dir() + "b\\x0A.txt: нет такого файла или папки");
  }
}

// The second pass reads the same records from the bytes of the first.
TEST(DataFile, RewindGivesTheSameRecordsAgain) {
  testing::TempDir dir;
  const std::string path = dir.write("plot.txt", "Л,24.5,18,6.3\r\nХ,12,7,0.4\r\n");
  DataFile file(path);
  DebrisRecord first, second;
  file.readRecord(first);
  file.readRecord(second);
  EXPECT_TRUE(file.atEnd());
  dir.write("plot.txt", "Х,1,1,1\r\n");
  file.rewind();
  DebrisRecord again;
  file.readRecord(again);
  EXPECT_EQ(again, first);
  EXPECT_EQ(file.recordNumber(), 1);
  file.readRecord(again);
  EXPECT_EQ(again, second);
}

}  // namespace
}  // namespace deadwood
