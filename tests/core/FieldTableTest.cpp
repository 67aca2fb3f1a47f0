// A field table as a crew keeps it: columns found by their header names, in
// any order and beside others; one table for many plots.

#include <gtest/gtest.h>

#include "RecordingWindow.h"
#include "TempDir.h"
#include "deadwood/DataFile.h"
#include "deadwood/Densities.h"
#include "deadwood/deadwood.h"

namespace deadwood {
namespace {

struct Read {
  std::vector<DebrisRecord> records;
  std::vector<std::string> plots, decays;
};

Read readAll(const std::string& text) {
  DataFile file("t.txt", text);
  Read r;
  while (!file.atEnd()) {
    DebrisRecord rec;
    file.readRecord(rec);
    EXPECT_EQ(rec.Decay, file.decay());
    r.decays.push_back(rec.Decay);
    rec.Decay.clear();  // the sizes compared alone
    r.records.push_back(rec);
    r.plots.push_back(file.plot());
  }
  return r;
}

std::string failure(const std::string& text) {
  try {
    readAll(text);
  } catch (const Failure& f) {
    return f.what();
  }
  return "no failure";
}

const std::vector<DebrisRecord> Expected = {{"Е", 21.5, 16, 2.5}, {"Б", 30, 22, 4.1}, {"Е", 12, 8, 1}};

struct TableCase {
  const char* name;
  std::string text;
  std::vector<std::string> plots;  // of each record
};

class FieldTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(FieldTable, ReadsTheColumnsByTheirNames) {
  const Read r = readAll(GetParam().text);
  EXPECT_EQ(r.records, Expected);
  EXPECT_EQ(r.plots, GetParam().plots);
  if (std::string(GetParam().name) == "DecayClassRead") {
    EXPECT_EQ(r.decays, (std::vector<std::string>{"3", "", "5"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Exports, FieldTable,
    ::testing::Values(
        TableCase{"SemicolonRussian",
                  "Участок;№;Порода;D1 (см);D2 (см);Длина (м);Примечание\r\n"
                  "7;1;Е;21,5;16;2,5;гнилой\r\n7;2;Б;30;22;4,1;\r\n8;1;Е;12;8;1;\r\n",
                  {"7", "7", "8"}},
        TableCase{"CommaEnglishOtherOrder",
                  "piece,Length [m],D2,d1,SPECIES,plot,notes\n"
                  "1,2.5,16,21.5,Е,A,\n2,4.1,22,30,Б,A,\"a, note\"\n3,1,8,12,Е,B,\n",
                  {"A", "A", "B"}},
        TableCase{"TabWithoutPlot",
                  "Код\tD1\tD2\tДлина\tДата\nЕ\t21.5\t16\t2.5\t01.07\nБ\t30\t22\t4.1\t01.07\nЕ\t12\t8\t1\t02.07\n",
                  {"", "", ""}},
        TableCase{"RowsWithoutAPieceSkipped",
                  "Площадка;Порода;D1;D2;Длина\n7;Е;21,5;16;2,5\n9;;;;\n7;Б;30;22;4,1\n8;Е;12;8;1\n",
                  {"7", "7", "8"}},
        // A Russian-locale comma export: the quotes make the comma the number's.
        TableCase{"CommaQuotedDecimalCommas",
                  "\"Порода\",\"D1\",\"D2\",\"Длина\",\"Примечание\"\r\n"
                  "\"Е\",\"21,5\",16,\"2,5\",\"\"\r\n\"Б\",\"30\",\"22\",\"4,1\",\"сухой, твёрдый\"\r\n\"Е\",12,8,1,\r\n",
                  {"", "", ""}},
        TableCase{"DecayClassRead",
                  "Участок;Порода;D1;D2;Длина;Стадия разложения\n7;Е;21,5;16;2,5;3\n7;Б;30;22;4,1;\n8;Е;12;8;1;5\n",
                  {"7", "7", "8"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldTableRefusals, NameTheHeaderOrTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"Участок;Порода;D1;Длина;Примечание\n7;Е;21;2\n",
       "Файл данных t.txt, строка 1: в заголовке «Участок;Порода;D1;Длина;Примечание» нет столбцов: D2 "
       "(порода: «Порода», «Код», species, code; длина: «Длина», length)"},
      {"plot,code,species,D1,D2,length\n1,Е,Е,2,2,2\n",
       "Файл данных t.txt, строка 1: в заголовке «plot,code,species,D1,D2,length» столбец \"species\" назван дважды"},
      {"Участок;Порода;D1;D2;Длина;Стадия\n7;Е;21;16;2;6\n",
       "Файл данных t.txt, строка 2: стадия разложения \"6\" — не целое число от 1 до 5"},
      {"Участок;Порода;D1;D2;Длина\n7;Е;21;16;2;x\n",
       "Файл данных t.txt, строка 2: 6 полей вместо 5, как в заголовке «Участок;Порода;D1;D2;Длина»"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(failure(text), message);
}

TEST(FieldTablePlots, InTheOrderTheyFirstAppearWithTheirTransects) {
  DataFile file("t.txt",
                "Участок;Порода;D1;D2;Длина;Длина трансекты\n"
                "9;Е;21;16;2;60\n7;Б;30;22;4;\n9;Е;12;8;1;60\n11;;;;;50\n");
  const auto plots = file.plots();
  ASSERT_EQ(plots.size(), 3u);
  EXPECT_EQ(plots[0].name, "9");
  EXPECT_EQ(plots[0].transect, "60");
  EXPECT_EQ(plots[0].firstLine, 2);
  EXPECT_EQ(plots[1].name, "7");
  EXPECT_EQ(plots[1].transect, "");
  EXPECT_EQ(plots[2].name, "11");
  EXPECT_EQ(plots[2].transect, "50");
  // The plot's text: the header and its rows, each with its line in the table.
  const DataFile::PlotText nine = file.plotText(plots[0]);
  EXPECT_EQ(nine.text, "Участок;Порода;D1;D2;Длина;Длина трансекты\n9;Е;21;16;2;60\n9;Е;12;8;1;60\n");
  EXPECT_EQ(nine.lines, (std::vector<std::int64_t>{1, 2, 4}));
  const DataFile::PlotText eleven = file.plotText(plots[2]);
  EXPECT_TRUE(DataFile("t.txt", eleven.text, eleven.lines).atEnd());  // a plot with nothing on it
}

// A plot that cannot be estimated carries its error; the others stay.
TEST(FieldTablePlots, FaultsAreThePlotsOwn) {
  const auto plots = DataFile("t.txt",
                              "Участок;Порода;D1;D2;Длина;Длина трансекты\n9;Е;21;16;2;60\n9;Е;12;8;1;50\n"
                              ";Е;12;8;1;\n7;Е;12;8;1;100\n7;Е;12;8;1;100,0\n;Б;1;1;1;\n")
                         .plots();
  ASSERT_EQ(plots.size(), 3u);
  EXPECT_EQ(plots[0].name, "9");
  EXPECT_EQ(plots[0].error,
            "Файл данных t.txt, строка 3: длина трансекты участка \"9\" \"50\", а в строке 2 — \"60\": у участка "
            "одна длина трансекты");
  EXPECT_EQ(plots[1].name, "");  // the rows that name no plot
  EXPECT_EQ(plots[1].error, "Файл данных t.txt, строка 4: не указан участок (столбец «Участок»)");
  EXPECT_EQ(plots[1].rows.size(), 2u);
  EXPECT_EQ(plots[2].name, "7");  // «100» and «100,0» are one length
  EXPECT_EQ(plots[2].error, "");
  EXPECT_EQ(plots[2].transect, "100");
}

// The window estimates a table of one plot as a file and refuses one of many.
TEST(FieldTableStart, OnePlotAsAFileManyRefused) {
  testing::TempDir dir;
  dir.write("plain.txt", "Е,21.5,16,2.5\nБ,30,22,4.1\n");
  dir.write("one.txt", "№;Участок;Порода;D1;D2;Длина;Примечание\n1;7;Е;21,5;16;2,5;x\n2;7;Б;30;22;4,1;\n");
  dir.write("two.txt", "Участок;Порода;D1;D2;Длина\n7;Е;21,5;16;2,5\n8;Б;30;22;4,1\n");
  const auto start = [&](const std::string& name, testing::RecordingWindow& window) {
    EstimateState st;
    window.inputs[InputBox::Text4] = name;
    window.inputs[InputBox::Text5] = "3";
    return Start(st, window, StartSettings{dir.dir(), ",", 5});
  };
  testing::RecordingWindow plainWindow, oneWindow, twoWindow;
  const StartReport plain = start("plain.txt", plainWindow);
  const StartReport one = start("one.txt", oneWindow);
  EXPECT_EQ(oneWindow.results, plainWindow.results);
  ASSERT_EQ(one.runs.size(), plain.runs.size());
  for (std::size_t i = 0; i < one.runs.size(); ++i) EXPECT_EQ(one.runs[i].carbon, plain.runs[i].carbon);
  try {
    start("two.txt", twoWindow);
    ADD_FAILURE() << "accepted";
  } catch (const Failure& f) {
    EXPECT_NE(std::string(f.what()).find("таблица из 2 участков (столбец \"Участок\")"), std::string::npos) << f.what();
    EXPECT_NE(std::string(f.what()).find("deadwood-cli"), std::string::npos) << f.what();
  }
}

// A spreadsheet's cell with Alt+Enter or a quote in it: a quoted field holds
// separators, line ends and doubled quotes, and its row is one row.
struct QuotedCase {
  const char* name;
  std::string text;
  std::int64_t lastLine;  // of the third record
};

class FieldTableQuotes : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(FieldTableQuotes, AreOneFieldOfOneRow) {
  const std::string& text = GetParam().text;
  const Read r = readAll(text);
  EXPECT_EQ(r.records, Expected);
  EXPECT_EQ(r.plots, (std::vector<std::string>{"7", "7", "8"}));
  DataFile file("t.txt", text);
  std::vector<std::int64_t> lines;
  while (!file.atEnd()) {
    DebrisRecord rec;
    file.readRecord(rec);
    lines.push_back(file.lineNumber());
  }
  EXPECT_EQ(lines, (std::vector<std::int64_t>{2, 4, GetParam().lastLine}));
  const auto plots = file.plots();
  ASSERT_EQ(plots.size(), 2u);  // no plot of a note's second line
  // The plot's own text names the table's lines.
  const DataFile::PlotText seven = file.plotText(plots[0]);
  DataFile own("t.txt", seven.text, seven.lines);
  lines.clear();
  while (!own.atEnd()) {
    DebrisRecord rec;
    own.readRecord(rec);
    lines.push_back(own.lineNumber());
  }
  EXPECT_EQ(lines, (std::vector<std::int64_t>{2, 4}));
}

INSTANTIATE_TEST_SUITE_P(
    Notes, FieldTableQuotes,
    ::testing::Values(
        QuotedCase{"LineEndAndDoubledQuotes",
                   "Участок;Порода;D1;D2;Длина;Примечание\n7;Е;21,5;16;2,5;\"сухой\nс грибами\"\n"
                   "7;Б;30;22;4,1;\"гриб \"\"трутовик\"\"\"\n;;;;;\"только\nзаметка\"\n8;Е;12;8;1;\n",
                   7},
        QuotedCase{"CrLfAndSeparatorsInQuotes",
                   "Участок;Порода;D1;D2;Длина;Примечание\r\n7;Е;21,5;16;2,5;\"сухой;\r\nс грибами\"\r\n"
                   "7;Б;30;22;4,1;\"\"\"\"\r\n\r\n\"8\";Е;12;8;1;\"\"\r\n",
                   6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldTableQuotes, TheNoteAsWritten) {
  DataFile file("t.txt", "Порода;D1;D2;Длина;Примечание\nЕ;21,5;16;2,5;\"гриб \"\"трутовик\"\"\"\n");
  EXPECT_EQ(file.columns()->names.size(), 5u);
  DebrisRecord rec;
  file.readRecord(rec);
  EXPECT_EQ(rec, (DebrisRecord{"Е", 21.5, 16, 2.5}));
  EXPECT_TRUE(file.atEnd());
  // Left open, the quote still tells.
  EXPECT_EQ(failure("Участок;Порода;D1;D2;Длина;Примечание\n7;Е;21;16;2;\"сухой\n"),
            "Файл данных t.txt, строка 2: нет закрывающей кавычки");
}

// «20,5» in a comma table moves the sizes on into a column passed over.
TEST(FieldTableDecimalComma, ShiftedIntoANotesColumnIsRefused) {
  const std::string shifted = "Файл данных t.txt, строка 3: число \"3\" в столбце «Примечание» после размеров — "
                              "возможно, десятичная запятая: в файле данных дробная часть отделяется точкой";
  const std::pair<std::string, std::string> cases[] = {
      {"Участок,Порода,D1,D2,Длина,Примечание\n1,Е,20,15,3,\n1,Е,20,5,15,3\n", shifted},
      {"Участок,Порода,D1,D2,Длина,Примечание\n1,Е,20,15,3,\n1,Е,20.5,15,3,гнилой\n", "no failure"},
      {"Участок,Порода,D1,D2,Длина,Примечание\n1,Е,20,15,3,\n1,Е,20,15,3,\"3\"\n", "no failure"},
      {"Участок;Порода;D1;D2;Длина;Примечание\n1;Е;20;15;3;\n1;Е;20;5;15;3\n", "no failure"},
      {"Участок,Порода,D1,D2,Длина,Примечание\n1,Е,20,15,3,\n1,Е,20,5,15,3,7\n",
       "Файл данных t.txt, строка 3: 7 полей вместо 6, как в заголовке «Участок,Порода,D1,D2,Длина,Примечание»"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(failure(text), message) << text;
}

// A text cell «1» and a number cell «01» are two plots: told, not merged.
TEST(FieldTablePlots, OneNumberTwoSpellingsWarned) {
  const auto plots =
      DataFile("t.txt", "Участок;Порода;D1;D2;Длина\n1;Е;21;16;2\n2;Е;21;16;2\n01;Е;12;8;1\n1,0;Е;12;8;1\n1;Е;1;1;1\n")
          .plots();
  ASSERT_EQ(plots.size(), 4u);
  EXPECT_TRUE(plots[0].warnings.empty());
  EXPECT_TRUE(plots[1].warnings.empty());
  EXPECT_EQ(plots[2].warnings,
            (std::vector<std::string>{"участки \"1\" (строка 2) и \"01\" (строка 4) — одно число, записанное "
                                      "по-разному, а считаются два участка; если это один участок, запишите его "
                                      "номер одинаково"}));
  EXPECT_EQ(plots[3].warnings,
            (std::vector<std::string>{"участки \"1\" (строка 2) и \"1,0\" (строка 5) — одно число, записанное "
                                      "по-разному, а считаются два участка; если это один участок, запишите его "
                                      "номер одинаково"}));
  EXPECT_EQ(plots[0].rows.size(), 2u);
}

// The transect-length column of a table without a plot column is the
// plot's L: the window's box must say the same.
TEST(FieldTableStart, TheTransectColumnIsTheBoxesLength) {
  testing::TempDir dir;
  dir.write("plain.txt", "Е,21.5,16,2.5\nБ,30,22,4.1\n");
  dir.write("fifty.txt", "Порода;D1;D2;Длина;Длина трансекты\nЕ;21,5;16;2,5;50\nБ;30;22;4,1;50,0\n");
  dir.write("two.txt", "Порода;D1;D2;Длина;Длина трансекты\nЕ;21,5;16;2,5;50\nБ;30;22;4,1;70\n");
  dir.write("plot.txt", "Участок;Порода;D1;D2;Длина;Длина трансекты\n7;Е;21,5;16;2,5;50\n7;Б;30;22;4,1;\n");
  const auto start = [&](const std::string& name, const std::string& length, testing::RecordingWindow& window) {
    EstimateState st;
    window.inputs[InputBox::Text1] = length;
    window.inputs[InputBox::Text4] = name;
    window.inputs[InputBox::Text5] = "3";
    return Start(st, window, StartSettings{dir.dir(), ",", 5});
  };
  const auto refusal = [&](const std::string& name, const std::string& length) {
    testing::RecordingWindow window;
    try {
      start(name, length, window);
    } catch (const Failure& f) {
      return std::string(f.what());
    }
    return std::string("accepted");
  };
  testing::RecordingWindow plainWindow, fiftyWindow, plotWindow;
  start("plain.txt", "50", plainWindow);
  start("fifty.txt", "50", fiftyWindow);
  start("plot.txt", "50", plotWindow);
  EXPECT_EQ(fiftyWindow.results, plainWindow.results);
  EXPECT_EQ(plotWindow.results, plainWindow.results);
  const std::string box = "; у участка одна длина трансекты";
  EXPECT_EQ(refusal("fifty.txt", "100"), "Файл данных " + dir.dir() +
                                            "fifty.txt, строка 2: длина трансекты \"50\", а задана другая: "
                                            "Поле Text1 («Длина трансекты») — \"100\"" + box);
  EXPECT_EQ(refusal("plot.txt", "100"), "Файл данных " + dir.dir() +
                                           "plot.txt, строка 2: длина трансекты \"50\", а задана другая: "
                                           "Поле Text1 («Длина трансекты») — \"100\"" + box);
  EXPECT_EQ(refusal("two.txt", "50"), "Файл данных " + dir.dir() +
                                         "two.txt, строка 3: длина трансекты \"70\", а в строке 2 — \"50\": в файле "
                                         "одного участка длина трансекты одна");
}

}  // namespace
}  // namespace deadwood

namespace deadwood {
namespace {

// One piece of 20 cm, 20 cm and 5 m on 100 m: model 1's carbon, one
// operation at a time, with the density rho.
double oneLogCarbon(float rho) {
  const double r = 20.0 / 200;
  const double S = ((r * r) + (20.0 * 20.0) / 40000) + (r * r);
  double share = (100 * 1.57) / 5;
  share = share * (3.14159265358979 * S);
  share = share * 5;
  share = share * 0.5;
  share = share * static_cast<double>(rho);
  return ((share / 3) * 10000) / 10000;
}

// (code, class) before code, code before the group's coefficient.
TEST(Densities, RowForCodeAndClassBeforeCodeBeforeGroup) {
  const DensityTable table = DensityTable::fromText("d.txt", "Код;Стадия;Плотность\r\nБ;;0,5\r\nБ;4;0,25\r\n");
  struct Case {
    const char* data;
    double carbon;
  };
  const Case cases[] = {
      {"Порода;D1;D2;Длина;Стадия\nБ;20;20;5;4\n", oneLogCarbon(0.25f)},
      {"Порода;D1;D2;Длина;Стадия\nБ;20;20;5;2\n", oneLogCarbon(0.5f)},
      {"Б,20,20,5\n", oneLogCarbon(0.5f)},
      {"Порода;D1;D2;Длина;Стадия\nЕ;20;20;5;4\n", oneLogCarbon(0.492f)},
      {"Л,20,20,5\n", oneLogCarbon(0.361f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    testing::TempDir dir;
    dir.write("test.txt", c.data);
    EstimateState st;
    testing::RecordingWindow window;
    StartSettings settings{dir.dir(), ",", 1};
    settings.densities = table;
    const StartReport report = Start(st, window, settings);
    EXPECT_EQ(report.results.carbon1, c.carbon);
  }
}

// «СКО» (se) beside the density, in t/m³: an empty cell is none.
TEST(Densities, AStandardErrorColumnIsOptional) {
  const DensityTable t = DensityTable::fromText("d.txt", "Код;Плотность;СКО (т/м3)\nБ;0,5;0,04\nЕ;0,4;\n");
  ASSERT_EQ(t.rows().size(), 2u);
  EXPECT_EQ(t.rows()[0].se, 0.04);
  EXPECT_EQ(t.rows()[1].se, 0);
  EXPECT_TRUE(t.anySe());
  const DensityTable none = DensityTable::fromText("d.txt", "code,density,se\nБ,0.5,0\n");
  EXPECT_EQ(none.rows()[0].se, 0);
  EXPECT_FALSE(none.anySe());
  EXPECT_FALSE(DensityTable::fromText("d.txt", "Код;Плотность\nБ;0,5\n").anySe());
}

TEST(Densities, RefusalsNameTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"Код;Плотность\nБ;полкило\n", "Таблица плотностей d.txt, строка 2: плотность \"полкило\" не является числом"},
      {"Код;Стадия;Плотность\nБ;7;0,5\n",
       "Таблица плотностей d.txt, строка 2: стадия разложения \"7\" — не целое число от 1 до 5"},
      {"Код;Плотность\nБ;0,5\nБ;0,4\n", "Таблица плотностей d.txt, строка 3: порода \"Б\" уже задана в строке 2"},
      {"Порода;Вес\nБ;0,5\n", "Таблица плотностей d.txt, строка 1: в заголовке «Порода;Вес» нет столбцов «Плотность»"},
      // The density's standard error, by the density's rules.
      {"Код;Плотность;СКО\nБ;0,5;-0,01\n", "Таблица плотностей d.txt, строка 2: СКО плотности \"-0,01\" вне диапазона (не меньше 0)"},
      {"Код;Плотность;СКО\nБ;0,5;0,02\nЕ;0,4;пять\n",
       "Таблица плотностей d.txt, строка 3: СКО плотности \"пять\" не является числом"},
      {"Код;Плотность;se\nБ;0,5;nan\n", "Таблица плотностей d.txt, строка 2: СКО плотности \"nan\" не является числом"},
  };
  for (const auto& [text, message] : cases) {
    try {
      DensityTable::fromText("d.txt", text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const Failure& f) {
      EXPECT_EQ(std::string(f.what()), message);
    }
  }
}

}  // namespace
}  // namespace deadwood
