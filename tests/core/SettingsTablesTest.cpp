// The densities and strata tables as a spreadsheet saves them: fields in
// quotes that hold line ends, separators and doubled quotes; a row that
// would lose a field refused by its line; the file refused as the data file
// is, naming the table.

#include <gtest/gtest.h>

#include "deadwood/Densities.h"
#include "deadwood/Failure.h"
#include "deadwood/Strata.h"

namespace deadwood {
namespace {

enum class Table { Densities, Strata };

struct Refusal {
  const char* name;
  Table table;
  std::string bytes;
  const char* message;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SettingsTableRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(SettingsTableRefused, NamingTheTableAndLine) {
  const Refusal& c = GetParam();
  try {
    if (c.table == Table::Densities)
      DensityTable::fromText("d.txt", c.bytes);
    else
      StrataTable::fromText("s.txt", c.bytes);
    ADD_FAILURE() << "accepted";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), c.message);
  }
}

const std::string Utf16Header = std::string("\xFF\xFE\x1A\x04\x3E\x04\x34\x04;\0", 10);

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTableRefused,
    ::testing::Values(
        // «0,45» split at its comma would be a density of 0.
        Refusal{"DecimalCommaInACommaDensities", Table::Densities, "Код,Плотность\nЕ,0,45\n",
                "Таблица плотностей d.txt, строка 2: 3 поля вместо 2, как в заголовке «Код,Плотность» — возможно, "
                "десятичная запятая: при запятой между полями число пишется с точкой (0.45) или в кавычках (\"0,45\")"},
        Refusal{"DecimalCommaInACommaStrata", Table::Strata, "Страт,Площадь\r\nA,12,5\r\n",
                "Таблица стратов s.txt, строка 2: 3 поля вместо 2, как в заголовке «Страт,Площадь» — возможно, "
                "десятичная запятая: при запятой между полями число пишется с точкой (0.45) или в кавычках (\"0,45\")"},
        Refusal{"AFieldPastTheHeader", Table::Densities, "Код;Плотность\nЕ;0,45\nБ;0,5;0,4\n",
                "Таблица плотностей d.txt, строка 3: 3 поля вместо 2, как в заголовке «Код;Плотность»"},
        Refusal{"AQuoteNotClosed", Table::Densities, "Код;Плотность;Примечание\nЕ;0,45;\"сухой\nБ;0,5;\n",
                "Таблица плотностей d.txt, строка 2: нет закрывающей кавычки"},
        Refusal{"TextAfterAClosingQuote", Table::Strata, "Страт;Площадь\n\"Ельник\" сырой;12\n",
                "Таблица стратов s.txt, строка 2: после закрывающей кавычки ожидается точка с запятой или конец "
                "строки"},
        // The line of a row after a quoted line end is the line it stands on.
        Refusal{"LinesCountedPastAQuotedLineEnd", Table::Densities,
                "Код;Плотность;Примечание\r\nЕ;0,45;\"сухой\r\nс грибами\"\r\nБ;полкило;\n",
                "Таблица плотностей d.txt, строка 4: плотность \"полкило\" не является числом"},
        Refusal{"Utf16", Table::Densities, Utf16Header,
                "Файл таблицы плотностей d.txt записан в кодировке UTF-16; сохраните его как текст в Windows-1251 "
                "или UTF-8"},
        Refusal{"Utf16WithoutAMark", Table::Strata, std::string("S\0t\0r\0a\0t\0u\0m\0;\0a\0r\0e\0a\0", 24),
                "Файл таблицы стратов s.txt записан в кодировке UTF-16 без метки порядка байтов; сохраните его как "
                "текст в Windows-1251 или UTF-8"},
        // «Е» in Windows-1251 under a UTF-8 header: read as either, one
        // of them would be mojibake.
        Refusal{"TwoEncodings", Table::Densities, "Код;Плотность\n\xC5;0,45\n",
                "Файл таблицы плотностей d.txt, строка 2: текст не в UTF-8, хотя строка 1 записана в UTF-8; "
                "сохраните весь файл в одной кодировке (UTF-8 или Windows-1251)"},
        Refusal{"ControlCharactersInTheHeader", Table::Densities, "Порода;Вес\x1B[2J\nБ;0,5\n",
                "Таблица плотностей d.txt, строка 1: в заголовке «Порода;Вес\\x1B[2J» нет столбцов «Плотность»"}),
    [](const auto& info) { return std::string(info.param.name); });

// Alt+Enter in a cell and a doubled quote, as RFC 4180 writes them.
TEST(SettingsTables, QuotedFieldsHoldLineEndsSeparatorsAndQuotes) {
  const DensityTable d = DensityTable::fromText(
      "d.txt",
      "Код;Плотность;Примечание\nЕ;0,45;\"сухой\nс грибами\"\nБ;\"0,5\";\"гриб \"\"трутовик\"\"; твёрдый\"\n"
      "\"С;с\";0,4;\n");
  ASSERT_EQ(d.rows().size(), 3u);
  EXPECT_EQ(d.rows()[0].code, "Е");
  EXPECT_EQ(d.rows()[0].density, 0.45f);
  EXPECT_EQ(d.rows()[0].line, 2);
  EXPECT_EQ(d.rows()[1].code, "Б");
  EXPECT_EQ(d.rows()[1].density, 0.5f);
  EXPECT_EQ(d.rows()[1].line, 4);
  EXPECT_EQ(d.rows()[2].code, "С;с");
  EXPECT_EQ(d.rows()[2].line, 5);

  const StrataTable s = StrataTable::fromText(
      "s.txt", "Страт,Площадь,Примечание\r\nЕльник,\"12,5\",\"сырой,\r\nс \"\"окнами\"\"\"\r\n\r\nСосняк,37.5,\r\n");
  ASSERT_EQ(s.strata().size(), 2u);
  EXPECT_EQ(s.strata()[0].name, "Ельник");
  EXPECT_EQ(s.strata()[0].area, 12.5);  // the quotes hold the comma: the number's
  EXPECT_EQ(s.strata()[1].name, "Сосняк");
  EXPECT_EQ(s.strata()[1].line, 5);
}

// A file saved in Windows-1251 reads as the same table in UTF-8, as the
// data file does, and empty fields past the header lose nothing.
TEST(SettingsTables, Windows1251AndEmptyFieldsPastTheHeader) {
  const DensityTable d = DensityTable::fromText("d.txt", "\xCA\xEE\xE4;\xCF\xEB\xEE\xF2\xED\xEE\xF1\xF2\xFC\n\xC5;0,45;;\n");
  ASSERT_EQ(d.rows().size(), 1u);
  EXPECT_EQ(d.rows()[0].code, "Е");
  EXPECT_EQ(d.rows()[0].density, 0.45f);
}

}  // namespace
}  // namespace deadwood
