#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "RecordingWindow.h"
#include "TempDir.h"
#include "deadwood/NumberFormat.h"
#include "deadwood/detail/Pict.h"
#include "deadwood/deadwood.h"

namespace deadwood {
namespace {

using testing::RecordingWindow;

class StartTest : public ::testing::Test {
 protected:
  StartReport start(const std::string& data, std::uint32_t seed = 1) {
    dir.write("test.txt", data);
    return Start(st, window, StartSettings{dir.dir(), ",", seed});
  }
  std::string failure(const std::string& data) {
    try {
      start(data);
    } catch (const Failure& f) {
      return f.what();
    }
    return "no failure";
  }
  testing::TempDir dir;
  EstimateState st;
  RecordingWindow window;
};

TEST_F(StartTest, Model1OfOneDeciduousPiece) {
  start("\xCB,20,20,5\r\n");
  EXPECT_EQ(window.results[ResultBox::Text10], "0,890280237665399");
  EXPECT_EQ(window.results[ResultBox::Text11], "31");
  EXPECT_EQ(window.results[ResultBox::Text9], "1");
}

TEST_F(StartTest, Model1OfOneConiferPiece) {
  start("\xD5,20,20,5\r\n");
  EXPECT_EQ(window.results[ResultBox::Text10], "1,21334594818408");
}

TEST_F(StartTest, Model1ScalesPerHectare) {
  window.inputs[InputBox::Text1] = "50";
  start("\xCB,20,20,5\r\n");
  // Carbon: (sum × 10000) / L²; pieces: floor(sum × (10000 / L²)).
  const double share = (50 * 1.57 / 5) * (3.14159265358979 * 0.03) * 5 * 0.5 * 0.36100000143051147 / 3;
  EXPECT_EQ(window.results[ResultBox::Text10], formatGeneral((share * 10000) / 2500, ","));
  EXPECT_EQ(window.results[ResultBox::Text11], "62");
}

TEST_F(StartTest, Model1VolumeAndSurfaceScalePerHectare) {
  window.inputs[InputBox::Text1] = "30";
  const StartReport report = start("\xD5,24.5,18,6.3\n");
  // (sum × 10000) / L², worked out by hand; no box shows them.
  EXPECT_EQ(report.results.volume1, 18.705064476089262);
  EXPECT_EQ(report.results.surface1, 349.3712830179646);
  EXPECT_EQ(st.Volume1, 18.705064476089262);
}

TEST_F(StartTest, ASecondStartStartsModel1Afresh) {
  start("\xCB,20,20,5\n");
  const StartReport report = start("\xCB,20,20,5\n");
  EXPECT_EQ(report.results.volume1, 4.932300466135971);
  EXPECT_EQ(report.results.surface1, 98.64600932271941);
}

TEST_F(StartTest, Model1ScalesPerHectareInTheWrittenGroupings) {
  // 10000 / 9 is not exact. 1.57 × 3 / 1 + 1.57 × 3 / 2 = 7.065 pieces, and
  // 7.065 × 10000 / 9 is 7850 in decimals, but 7.0649999999999995 in doubles.
  window.inputs[InputBox::Text1] = "3";
  start("Л,21,12,1.0\nЛ,21,12,2.0\n");
  EXPECT_EQ(window.results[ResultBox::Text10], "41,3980310514411");  // sum × (10000 / 9): 41,398031051441
  EXPECT_EQ(window.results[ResultBox::Text11], "7849");              // (sum × 10000) / 9: 7850
}

struct Bounds {
  const char* name;
  const char* data;
  std::int64_t records;
  double maxD1, maxD2, maxLen;
};
void PrintTo(const Bounds& c, std::ostream* os) { *os << c.name; }

class ClassBounds : public StartTest, public ::testing::WithParamInterface<Bounds> {};

TEST_P(ClassBounds, ComeFromTheLargestSizes) {
  start(GetParam().data);
  EXPECT_EQ(st.RecordCount, GetParam().records);
  EXPECT_EQ(st.MaxD1, GetParam().maxD1);
  EXPECT_EQ(st.MaxD2, GetParam().maxD2);
  EXPECT_EQ(st.MaxLen, GetParam().maxLen);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassBounds,
                         ::testing::Values(Bounds{"OneRecord", "Л,24.5,18,5.3", 1, 25, 19, 6},
                                           Bounds{"WholeLength", "Л,10,8,5.0\nХ,24.5,18,2\n", 2, 25, 19, 6},
                                           Bounds{"LargestLater", "Л,3,2,1\nХ,30.2,4,9.9\nЛ,7,12,3\n", 3, 31, 13, 10},
                                           Bounds{"FinalBlankLines", "Л,3,2,1\r\n\r\n\r\n", 1, 4, 3, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(StartTest, OneSmallClassEndsAtTheFirstCrossing) {
  const StartReport report = start("Л,1,1,1\n", 7);
  ASSERT_EQ(report.runs.size(), 1u);
  const auto shown = std::count_if(window.calls.begin(), window.calls.end(), [](auto& c) { return c.op == "show"; });
  EXPECT_EQ(report.runs[0].drawn, shown);
  EXPECT_GT(shown, 1);
  // With L 100 the per-hectare factor is 1: pieces per hectare are the pieces drawn.
  EXPECT_EQ(window.results[ResultBox::Text7], std::to_string(shown));
  EXPECT_EQ(st.Crossings, 1);
  EXPECT_TRUE(crossesTransect(st.Piece, 100));
}

TEST_F(StartTest, SameSeedSameEstimate) {
  const std::string data = "Л,24.5,18,6.3\nХ,12,7,0.4\nХ,31,22,11.2\nЛ,8,3,2.5\n";
  window.inputs[InputBox::Text5] = "3";
  const StartReport a = start(data, 99);
  const auto firstResults = window.results;
  const auto firstCalls = window.calls.size();
  window.calls.clear();
  EstimateState fresh;
  st = fresh;
  const StartReport b = start(data, 99);
  EXPECT_EQ(window.results, firstResults);
  EXPECT_EQ(window.calls.size(), firstCalls);
  ASSERT_EQ(a.runs.size(), 3u);
  for (std::size_t i = 0; i < a.runs.size(); ++i) {
    EXPECT_EQ(a.runs[i].carbon, b.runs[i].carbon);
    EXPECT_EQ(a.runs[i].drawn, b.runs[i].drawn);
  }
  EXPECT_NE(start(data, 100).runs[0].carbon, a.runs[0].carbon);  // the seed does matter
}

// Each class's stock is worked out ahead with the coefficients of its Start;
// nothing of it may carry over to a Start with other coefficients.
TEST_F(StartTest, OtherCoefficientsOnTheSameStateGiveAFreshStatesNumbers) {
  const std::string data = "Л,24.5,18,6.3\nХ,12,7,0.4\nХ,31,22,11.2\nЛ,8,3,2.5\n";
  window.inputs[InputBox::Text5] = "3";
  start(data, 99);
  window.inputs[InputBox::Text2] = "0,4";
  window.inputs[InputBox::Text3] = "0,3";
  const StartReport second = start(data, 99);
  st = EstimateState{};
  const StartReport fresh = start(data, 99);
  ASSERT_EQ(second.runs.size(), 3u);
  for (std::size_t i = 0; i < second.runs.size(); ++i) {
    EXPECT_EQ(second.runs[i].carbon, fresh.runs[i].carbon) << "run " << i + 1;
    EXPECT_EQ(second.runs[i].volume, fresh.runs[i].volume) << "run " << i + 1;
  }
}

TEST_F(StartTest, ResultsAreTheRunAverages) {
  window.inputs[InputBox::Text5] = "2";
  const StartReport r = start("Л,24.5,18,6.3\nХ,12,7,0.4\nХ,31,22,11.2\n", 5);
  ASSERT_EQ(r.runs.size(), 2u);
  EXPECT_EQ(window.results[ResultBox::Text6], formatGeneral((r.runs[0].carbon + r.runs[1].carbon) / 2, ","));
  EXPECT_EQ(window.results[ResultBox::Text12], formatGeneral((r.runs[0].volume + r.runs[1].volume) / 2, ","));
  EXPECT_EQ(window.results[ResultBox::Text13], formatGeneral((r.runs[0].surface + r.runs[1].surface) / 2, ","));
  EXPECT_EQ(window.results[ResultBox::Text7], formatGeneral(std::floor((r.runs[0].pieces + r.runs[1].pieces) / 2), ","));
  // L 100: a hectare is the plot.
  EXPECT_EQ(r.runs[0].pieces, static_cast<double>(r.runs[0].drawn));
}

TEST_F(StartTest, CallsTheWindowInOrder) {
  start("Л,1,1,1\n", 3);
  const auto& c = window.calls;
  ASSERT_GE(c.size(), 14u);
  EXPECT_EQ(c[0].op, "scale");
  EXPECT_EQ(c[0].x1, 102.0f);
  EXPECT_EQ(c[0].y1, 102.0f);
  EXPECT_EQ(c[1].text, "Text10=0,0022257005941635");  // model 1 before the first piece
  EXPECT_EQ(c[2].op, "clear");
  EXPECT_EQ(c[3].op, "runText");
  EXPECT_EQ(c[3].text, "1");
  EXPECT_EQ(c[4].op, "events");
  EXPECT_EQ(c[5].op, "show");
  EXPECT_EQ(c[6].op, "box");
  EXPECT_EQ((std::array{c[6].x1, c[6].y1, c[6].x2, c[6].y2}), (std::array{0.0f, 0.0f, 100.0f, 100.0f}));
  EXPECT_EQ(c[7].op, "line");
  EXPECT_EQ((std::array{c[7].x1, c[7].y1, c[7].x2, c[7].y2}), (std::array{50.0f, 0.0f, 50.0f, 100.0f}));
  EXPECT_EQ(c[7].colour, TransectColour);
  // The tick: D1m long, at right angles to the piece, from end 1.
  EXPECT_EQ(c[8].op, "line");
  EXPECT_FALSE(c[8].colour);
  EXPECT_NEAR(std::hypot(c[8].x2 - c[8].x1, c[8].y2 - c[8].y1), 0.01, 1e-5);
  EXPECT_EQ(c[9].op, "line");
  EXPECT_FALSE(c[9].colour);
  EXPECT_EQ(c[9].x1, c[8].x1);
  EXPECT_EQ(c[9].y1, c[8].y1);
  EXPECT_NEAR(std::hypot(c[9].x2 - c[9].x1, c[9].y2 - c[9].y1), 1, 1e-5);
  EXPECT_NEAR((c[8].x2 - c[8].x1) * (c[9].x2 - c[9].x1) + (c[8].y2 - c[8].y1) * (c[9].y2 - c[9].y1), 0, 1e-6);
  EXPECT_EQ(c[10].op, "events");
  std::vector<std::string> last;
  for (auto it = c.end() - 6; it != c.end(); ++it) last.push_back(it->text.substr(0, it->text.find('=')));
  EXPECT_EQ(last, (std::vector<std::string>{"Text6", "Text12", "Text13", "Text7", "Text11", "Text9"}));
}

// A window that asks for its events at most once an hour still gets them
// before every run's first piece, right after the run box is set.
TEST_F(StartTest, PacedEventsComeBeforeEachRunsFirstPiece) {
  window.interval = std::chrono::hours(1);
  window.inputs[InputBox::Text5] = "3";
  start("Л,20,20,5\nХ,12,7,3\n");
  std::vector<std::string> sequence;
  for (const testing::Call& call : window.calls)
    if (call.op == "runText" || call.op == "events" || call.op == "show")
      if (sequence.empty() || sequence.back() != call.op) sequence.push_back(call.op);
  EXPECT_EQ(sequence, (std::vector<std::string>{"runText", "events", "show", "runText", "events", "show", "runText",
                                                "events", "show"}));
  EXPECT_EQ(std::count_if(window.calls.begin(), window.calls.end(), [](const testing::Call& c) { return c.op == "events"; }),
            3);
}

TEST_F(StartTest, ASecondStartRescalesAndClears) {
  start("Л,1,1,1\n", 3);
  window.calls.clear();
  window.inputs[InputBox::Text1] = "20";
  start("Л,1,1,1\n", 3);
  ASSERT_GE(window.calls.size(), 3u);
  EXPECT_EQ(window.calls[0].x1, 22.0f);
  EXPECT_EQ(window.calls[2].op, "clear");
}

TEST_F(StartTest, ResultsFileHasAHeaderAndALinePerRun) {
  window.check = true;
  window.inputs[InputBox::Text5] = "3";
  window.inputs[InputBox::Text4] = "plot7.txt";
  dir.write("plot7.txt", "Л,24.5,18,6.3\nХ,12,7,0.4\n");
  const StartReport r = Start(st, window, StartSettings{dir.dir(), ",", 11u});
  const std::string text = dir.read("Carbon_plot7.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  EXPECT_TRUE(text.starts_with("   Carbon_(t/ha)  "));
  const std::size_t second = text.find("\r\n") + 2;
  const std::string line = text.substr(second, text.find("\r\n", second) - second);
  EXPECT_EQ(line.substr(0, 3 + formatGeneral(r.runs[0].carbon, ",").size() + 1),
            "    " + formatGeneral(r.runs[0].carbon, ","));
  EXPECT_NE(line.find(" " + formatGeneral(r.runs[0].pieces, ",")), std::string::npos);
}

TEST_F(StartTest, FullPathInText4IsReadWhereItIsWithItsResultsFileBeside) {
#ifdef _WIN32
  GTEST_SKIP() << "the folder's path is put together the POSIX way, dir + \"/\" + name";
#endif
  const std::string data = "Л,24.5,18,6.3\nХ,12,7,0.4\n";
  window.check = true;
  window.inputs[InputBox::Text5] = "2";
  const StartReport bare = start(data, 5);
  const std::string bareResults = dir.read("Carbon_test.txt");
  std::filesystem::remove(dir.path() / "test.txt");
  std::filesystem::remove(dir.path() / "Carbon_test.txt");

  testing::TempDir elsewhere;
  const std::string path = elsewhere.write("участок 7.txt", data);
  window.inputs[InputBox::Text4] = path;
  const StartReport full = Start(st, window, StartSettings{dir.dir(), ",", 5u});
  EXPECT_EQ(full.results.carbon2, bare.results.carbon2);
  EXPECT_EQ(elsewhere.read("Carbon_участок 7.txt"), bareResults);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  window.inputs[InputBox::Text4] = (elsewhere.path() / "none.txt").string();
  try {
    Start(st, window, StartSettings{dir.dir(), ",", 5u});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), "Не удалось открыть файл данных " + elsewhere.dir() + "none.txt: нет такого файла или папки");
  }
}

// The data folder itself missing: it is named, not a file in it.
TEST_F(StartTest, MissingDataFolderSaysSoAndWhere) {
  RecordingWindow window;
  EstimateState st;
  const std::string folder = dir.dir() + "ORVE/debris/";
  try {
    Start(st, window, StartSettings{folder, ",", 5u});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), "Нет папки данных " + folder + ": файл данных test.txt ищется в ней");
  }
  // A full path in Text4 is read where it is, whatever the data folder.
  const std::string path = dir.write("участок.txt", "Л,24.5,18,6.3\n");
  window.inputs[InputBox::Text4] = path;
  EXPECT_NO_THROW(Start(st, window, StartSettings{folder, ",", 5u}));
}

TEST_F(StartTest, NoResultsFileWhenUnchecked) {
  start("Л,24.5,18,6.3\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Carbon_test.txt"));
}

struct Refusal {
  const char* name;
  InputBox box;
  const char* text;
  const char* data;
  const char* message;  // after the data file's folder where it names the file
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class StartRefuses : public StartTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StartRefuses, WithAMessageNamingTheFault) {
  const Refusal& c = GetParam();
  window.inputs[c.box] = c.text;
  std::string message = failure(c.data);
  if (message.find(dir.dir()) != std::string::npos) message.erase(message.find(dir.dir()), dir.dir().size());
  EXPECT_EQ(message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartRefuses,
    ::testing::Values(
        Refusal{"ZeroLength", InputBox::Text1, "0", "Л,1,1,1\n",
                "Поле Text1 («Длина трансекты»): длина должна быть не меньше 1 м, задано 0"},
        Refusal{"NegativeLength", InputBox::Text1, "-5", "Л,1,1,1\n",
                "Поле Text1 («Длина трансекты»): длина должна быть не меньше 1 м, задано -5"},
        Refusal{"ZeroRuns", InputBox::Text5, "0", "Л,1,1,1\n",
                "Поле Text5 («Количество прогонов»): число прогонов должно быть не меньше 1, задано 0"},
        Refusal{"NegativeRuns", InputBox::Text5, "-1", "Л,1,1,1\n",
                "Поле Text5 («Количество прогонов»): число прогонов должно быть не меньше 1, задано -1"},
        Refusal{"PieceLenZero", InputBox::Text5, "1", "Л,1,1,1\nЛ,2,2,0\n",
                "Файл данных test.txt, строка 2, запись 2, поле «длина»: 0 (деление на ноль)"},
        Refusal{"D1BelowMinusHalf", InputBox::Text5, "1", "Л,1,1,1\nЛ,-0.7,2,1\n",
                "Файл данных test.txt, строка 2, запись 2, поле D1: -0.7 меньше -0.5, класс диаметра вне таблицы"},
        Refusal{"NegativeD2", InputBox::Text5, "1", "Л,1,-2,1\n",
                "Файл данных test.txt, строка 1, запись 1, поле D2: -2 отрицательно, класс диаметра вне таблицы"},
        Refusal{"AllLengthsNegative", InputBox::Text5, "1", "Л,1,1,-1\nХ,1,1,-2\n",
                "Файл данных test.txt, строка 1, запись 1, поле «длина»: -1 отрицательно, длина фрагмента не бывает "
                "меньше нуля"},
        // Among positive lengths it would only lower model 1's sums.
        Refusal{"NegativePieceLen", InputBox::Text5, "1", "Л,1,1,1\nХ,20,18,-5\nЛ,2,2,2\n",
                "Файл данных test.txt, строка 2, запись 2, поле «длина»: -5 отрицательно, длина фрагмента не бывает "
                "меньше нуля"},
        Refusal{"NegativeConifer", InputBox::Text2, "-0,5", "Л,1,1,1\n",
                "Поле Text2 («коэффициент для хвойного сухостоя»): \"-0,5\" меньше нуля, коэффициент не бывает "
                "отрицательным"},
        Refusal{"NegativeDeciduous", InputBox::Text3, " -1e-3", "Л,1,1,1\n",
                "Поле Text3 («коэффициент для лиственного сухостоя»): \" -1e-3\" меньше нуля, коэффициент не бывает "
                "отрицательным"},
        Refusal{"NegativeCarbonFraction", InputBox::Text8, "-0.5", "Л,1,1,1\n",
                "Поле Text8 («коэффициент пересчета в углерод»): \"-0.5\" меньше нуля, коэффициент не бывает "
                "отрицательным"},
        // Per cent typed for a share: no wood is more carbon than wood.
        Refusal{"CarbonFractionInPerCent", InputBox::Text8, "50", "Л,1,1,1\n",
                "Поле Text8 («коэффициент пересчета в углерод»): \"50\" больше 1, а доля углерода в массе древесины "
                "не бывает больше 1; похоже, это проценты: 50 % — это 0,5"},
        Refusal{"CarbonFractionAboveAHundred", InputBox::Text8, "500", "Л,1,1,1\n",
                "Поле Text8 («коэффициент пересчета в углерод»): \"500\" больше 1, а доля углерода в массе древесины "
                "не бывает больше 1"},
        // A box's text is shown cut and with its control characters visible.
        Refusal{"ControlCharactersInABox", InputBox::Text1, "1\x1B[2J", "Л,1,1,1\n",
                "Поле Text1 («Длина трансекты»): \"1\\x1B[2J\" не является числом"},
        Refusal{"NoProbability", InputBox::Text5, "1", "Л,0.4,1,1\nХ,0,1,3\n",
                "Файл данных test.txt: ни у одного фрагмента D1 не округляется хотя бы до 1 см, моделировать "
                "нечего"},
        Refusal{"TinyLength", InputBox::Text5, "1", "Л,1,1,1\nЛ,20,20,1e-310\n",
                "Файл данных test.txt, строка 2, запись 2: модель 1 не даёт конечного числа, размеры вне разумных пределов "
                "(D1 20, D2 20, длина 9.99999999999997E-311)"},
        Refusal{"HugeDiameter", InputBox::Text5, "1", "Л,1e300,20,5\n",
                "Файл данных test.txt, строка 1, запись 1: модель 1 не даёт конечного числа, размеры вне разумных пределов "
                "(D1 1E+300, D2 20, длина 5)"},
        Refusal{"NoFileName", InputBox::Text4, "", "Л,1,1,1\n", "Поле Text4 («Файл данных»): имя файла данных не задано"},
        Refusal{"MissingFile", InputBox::Text4, "none.txt", "Л,1,1,1\n", "Не удалось открыть файл данных none.txt: нет такого файла или папки"},
        Refusal{"ResultsFileAsData", InputBox::Text5, "1",
                "   Carbon_(t/ha)            Volum_(m3/ha)               Surface_(m2/ha)             Snag_Number\r\n"
                "    33,8075758626759         162,014871796246            2953,83162652323            832\r\n",
                "Файл данных test.txt — это файл результатов программы (он начинается заголовком Carbon_(t/ha)), а "
                "не полевые данные; укажите файл с записями фрагментов"}),
    [](const auto& info) { return info.param.name; });

// The same pieces as a spreadsheet saves them give the estimate of the plain
// form, bit for bit: results, runs and results file.
struct Shape {
  const char* name;
  std::string bytes;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

const std::string PlainForm = "Л,24.5,18,6.3\r\nХ,31.2,20,4.1\r\nЛ,12.0,8,2.5\r\nХ,18.7,12,7.9\r\nЛ,40.3,25,9.6\r\n";

class SpreadsheetShapes : public ::testing::TestWithParam<Shape> {};

StartReport startOn(const std::string& bytes, RecordingWindow& window, std::string& resultsFile) {
  testing::TempDir dir;
  dir.write("test.txt", bytes);
  window.check = true;
  window.inputs[InputBox::Text5] = "3";
  EstimateState st;
  StartReport report = Start(st, window, StartSettings{dir.dir(), ",", 5});
  resultsFile = dir.read("Carbon_test.txt");
  return report;
}

TEST_P(SpreadsheetShapes, GiveThePlainFormsEstimate) {
  RecordingWindow plainWindow, shapeWindow;
  std::string plainResults, shapeResults;
  const StartReport plain = startOn(PlainForm, plainWindow, plainResults);
  const StartReport shape = startOn(GetParam().bytes, shapeWindow, shapeResults);
  EXPECT_EQ(shapeWindow.results, plainWindow.results);
  EXPECT_EQ(shapeResults, plainResults);
  ASSERT_EQ(shape.runs.size(), plain.runs.size());
  for (std::size_t i = 0; i < plain.runs.size(); ++i) {
    EXPECT_EQ(shape.runs[i].carbon, plain.runs[i].carbon);
    EXPECT_EQ(shape.runs[i].volume, plain.runs[i].volume);
    EXPECT_EQ(shape.runs[i].surface, plain.runs[i].surface);
    EXPECT_EQ(shape.runs[i].pieces, plain.runs[i].pieces);
    EXPECT_EQ(shape.runs[i].drawn, plain.runs[i].drawn);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SpreadsheetShapes,
    ::testing::Values(
        Shape{"SemicolonsCp1251WithHeader",
              "\xCF\xEE\xF0\xEE\xE4\xE0;D1 (\xF1\xEC);D2 (\xF1\xEC);\xC4\xEB\xE8\xED\xE0 (\xEC)\r\n"
              "\xCB;24,5;18;6,3\r\n\xD5;31,2;20;4,1\r\n\xCB;12,0;8;2,5\r\n\xD5;18,7;12;7,9\r\n\xCB;40,3;25;9,6\r\n"
              ";;;\r\n;;;\r\n"},
        Shape{"TabsDecimalComma", "Л\t24,5\t18\t6,3\nХ\t31,2\t20\t4,1\nЛ\t12,0\t8\t2,5\nХ\t18,7\t12\t7,9\nЛ\t40,3\t25\t9,6\n"},
        Shape{"TabsWithHeader",
              "Порода\tD1\tD2\tДлина\r\nЛ\t24.5\t18\t6.3\r\nХ\t31.2\t20\t4.1\r\nЛ\t12.0\t8\t2.5\r\nХ\t18.7\t12\t7.9\r\n"
              "Л\t40.3\t25\t9.6\r\n"},
        Shape{"CommasWithHeader",
              "\xEF\xBB\xBFПорода,D1,D2,Длина\r\n" + PlainForm},
        Shape{"SplitRecords", "Л,24.5\r\n18,6.3\r\nХ,31.2,20\r\n4.1\r\nЛ,12.0,8,2.5\r\nХ\r\n18.7,12,7.9\r\nЛ,40.3,25,9.6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartTest, CountsEachSpeciesCodeWithItsFirstLine) {
  const StartReport report = start("Порода;D1;D2;Длина\r\nЛ;1;1;1\r\nL;2;2;2\r\n\r\nЛ;3;3;3\r\nХ;4;4;4\r\nL;5;5;5\r\n");
  const std::vector<SpeciesTally> expected{{"Л", 2, 2}, {"L", 2, 3}, {"Х", 1, 6}};
  EXPECT_EQ(report.species, expected);
}

// Replaces the data file on disk as soon as model 1 is shown, that is
// between the first pass and the second.
class ReplacingWindow : public RecordingWindow {
 public:
  std::string path, replacement;
  void setResult(ResultBox box, const std::string& text) override {
    RecordingWindow::setResult(box, text);
    if (box != ResultBox::Text10) return;
    // As an editor saves: a new file put in the old one's place.
    std::ofstream(path + ".new", std::ios::binary) << replacement;
    std::filesystem::rename(path + ".new", path);
  }
};

TEST(StartReadsOnce, AFileReplacedBetweenThePassesCannotMixModels) {
  const std::string original = "Л,24.5,18,6.3\r\nХ,12,7,0.4\r\n";
  testing::TempDir dir;
  dir.write("test.txt", original);
  EstimateState plainState;
  RecordingWindow plain;
  plain.check = true;
  const StartReport expected = Start(plainState, plain, StartSettings{dir.dir(), ",", 7});
  const std::string expectedResults = dir.read("Carbon_test.txt");

  // Other sizes and one record more: read, they would change the class table.
  ReplacingWindow window;
  window.check = true;
  window.path = dir.dir() + "test.txt";
  window.replacement = "Х,80,60,20\r\nХ,70,50,15\r\nЛ,3,2,1\r\n";
  EstimateState st;
  const StartReport got = Start(st, window, StartSettings{dir.dir(), ",", 7});
  EXPECT_EQ(dir.read("test.txt"), window.replacement);
  EXPECT_EQ(window.results, plain.results);
  EXPECT_EQ(st.Classes.TotalWeight(), plainState.Classes.TotalWeight());
  ASSERT_EQ(got.runs.size(), expected.runs.size());
  EXPECT_EQ(got.runs[0].drawn, expected.runs[0].drawn);
  EXPECT_EQ(dir.read("Carbon_test.txt"), expectedResults);
}
struct NonFinite {
  const char* name;
  const char* length;  // Text1
  const char* data;
  const char* message;
};

void PrintTo(const NonFinite& c, std::ostream* os) { *os << c.name; }

class StartRefusesNonFinite : public StartTest, public ::testing::WithParamInterface<NonFinite> {};

// A sum that is finite on the plot but not per hectare: refused at its record
// before any box shows INF.
TEST_P(StartRefusesNonFinite, BeforeAnyBoxIsSet) {
  window.inputs[InputBox::Text1] = GetParam().length;
  std::string message = failure(GetParam().data);
  if (message.find(dir.dir()) != std::string::npos) message.erase(message.find(dir.dir()), dir.dir().size());
  EXPECT_EQ(message, GetParam().message);
  EXPECT_EQ(window.results, (std::map<ResultBox, std::string>{}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartRefusesNonFinite,
    ::testing::Values(
        // 1.57 / 1e-305 pieces on the plot, times 10000 per hectare.
        NonFinite{"PiecesPerHectare", "1", "Л,20,10,5\nЛ,20,10,1e-305\n",
                  "Файл данных test.txt, строка 2, запись 2: модель 1 не даёт конечного числа, размеры вне разумных пределов "
                  "(D1 20, D2 10, длина 1E-305)"},
        NonFinite{"CarbonPerHectare", "100", "Л,1e154,10,5\n",
                  "Файл данных test.txt, строка 1, запись 1: модель 1 не даёт конечного числа, размеры вне разумных пределов "
                  "(D1 1E+154, D2 10, длина 5)"}),
    [](const auto& info) { return info.param.name; });

// Text5 is taken before the results file is opened: a refused count leaves
// the file of the previous Start as it was, or creates none.
struct RunCountCase {
  const char* name;
  const char* text;
  const char* message;
  bool previousFile;
};

void PrintTo(const RunCountCase& c, std::ostream* os) { *os << c.name; }

class RefusedRunCount : public StartTest, public ::testing::WithParamInterface<RunCountCase> {};

TEST_P(RefusedRunCount, KeepsModel1AndLeavesTheResultsFileAlone) {
  const RunCountCase& c = GetParam();
  const std::string previous = "   Carbon_(t/ha)   ...\r\n    1,5   2,5   3,5   4\r\n";
  if (c.previousFile) dir.write("Carbon_test.txt", previous);
  window.check = true;
  window.inputs[InputBox::Text5] = c.text;
  EXPECT_EQ(failure("Л,20,20,5\n"), c.message);
  EXPECT_EQ(window.results.size(), 1u);
  EXPECT_EQ(window.results[ResultBox::Text10], "0,890280237665399");
  if (c.previousFile)
    EXPECT_EQ(dir.read("Carbon_test.txt"), previous);
  else
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Carbon_test.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRunCount,
    ::testing::Values(
        RunCountCase{"ZeroOverAnEarlierFile", "0",
                     "Поле Text5 («Количество прогонов»): число прогонов должно быть не меньше 1, задано 0", true},
        RunCountCase{"TextOverAnEarlierFile", "пять", "Поле Text5 («Количество прогонов»): \"пять\" не является числом",
                     true},
        RunCountCase{"ZeroWithoutAFile", "0",
                     "Поле Text5 («Количество прогонов»): число прогонов должно быть не меньше 1, задано 0", false}),
    [](const auto& info) { return info.param.name; });

// Memory that runs out anywhere in the estimate is told in the user's words,
// with the data file the estimate was working on.
class StarvingWindow : public RecordingWindow {
 public:
  void setResult(ResultBox box, const std::string& text) override {
    if (box == ResultBox::Text10) throw std::bad_alloc();
    RecordingWindow::setResult(box, text);
  }
};

TEST(StartOutOfMemory, NamesTheDataFile) {
  testing::TempDir dir;
  dir.write("test.txt", "Л,20,20,5\n");
  StarvingWindow window;
  EstimateState st;
  try {
    Start(st, window, StartSettings{dir.dir(), ",", 1u});
    FAIL() << "no failure";
  } catch (const Failure& e) {
    EXPECT_EQ(std::string(e.what()), "Недостаточно памяти для расчёта по файлу данных " + dir.dir() + "test.txt");
  }
}

// A window whose user ends the program after some pieces.
struct Abandon {};
class AbandoningWindow : public RecordingWindow {
 public:
  int left = 0;
  void letEventsRun() override {
    if (left-- == 0) throw Abandon{};
  }
};

TEST(StartAbandoned, KeepsFinishedRunsAndLeavesNothingForTheNextStart) {
  testing::TempDir dir;
  const std::string data = "Л,24.5,18,6.3\nХ,12,7,0.4\nХ,31,22,11.2\n";
  dir.write("test.txt", data);
  AbandoningWindow w;
  w.recordDrawing = false;
  w.check = true;
  w.inputs[InputBox::Text5] = "5";

  EstimateState fresh;
  RecordingWindow reference = w;
  const StartReport whole = Start(fresh, reference, StartSettings{dir.dir(), ",", 4u});
  const std::int64_t twoRuns = whole.runs[0].drawn + whole.runs[1].drawn;

  EstimateState st;
  w.left = static_cast<int>(twoRuns + 3);  // into the third run
  EXPECT_THROW(Start(st, w, StartSettings{dir.dir(), ",", 4u}), Abandon);
  const std::string text = dir.read("Carbon_test.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);  // header and two runs

  // The abandoned run's sums must not leak into the next estimate.
  w.left = -1;
  Start(st, w, StartSettings{dir.dir(), ",", 4u});
  EXPECT_EQ(w.results, reference.results);
}

}  // namespace
}  // namespace deadwood

namespace deadwood {
namespace {

// The species rule takes the deciduous codes of the settings; the window's
// default is «Л» alone.
TEST(StartDeciduousCodes, ModelOneTakesTheGroupFromTheSettings) {
  struct Case {
    DeciduousCodes codes;
    const char* data;
    const char* carbon;
    int species;  // the group of the table's last (only) record
  };
  const Case cases[] = {
      {defaultDeciduousCodes(), "Б,20,20,5\n", "1,21334594818408", 2},
      {{"Б"}, "Б,20,20,5\n", "0,890280237665399", 1},
      {{"Л", "Б"}, "Л,20,20,5\n", "0,890280237665399", 1},
      {{"Б"}, "Л,20,20,5\n", "1,21334594818408", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    testing::TempDir dir;
    dir.write("test.txt", c.data);
    EstimateState st;
    RecordingWindow window;
    StartSettings settings{dir.dir(), ",", 1};
    settings.deciduousCodes = c.codes;
    window.inputs[InputBox::Text5] = "1";
    Start(st, window, settings);
    EXPECT_EQ(window.results[ResultBox::Text10], c.carbon);
    EXPECT_EQ(st.Piece.Species, c.species);
  }
}

}  // namespace
}  // namespace deadwood

namespace deadwood {
namespace {

// A transect that crossed nothing is an observation: a stock of 0, no runs.
struct EmptyPlot {
  const char* name;
  const char* data;
};

class StartEmptyPlot : public ::testing::TestWithParam<EmptyPlot> {};

TEST_P(StartEmptyPlot, IsAPlotOfZeros) {
  testing::TempDir dir;
  dir.write("test.txt", GetParam().data);
  EstimateState st;
  RecordingWindow window;
  window.check = true;  // the results file holds its header and no run
  const StartReport report = Start(st, window, StartSettings{dir.dir(), ",", 5});
  EXPECT_TRUE(report.nothingCrossed);
  EXPECT_TRUE(report.runs.empty());
  EXPECT_TRUE(report.species.empty());
  EXPECT_EQ(report.results.records, 0);
  for (const double v : {report.results.carbon1, report.results.pieces1, report.results.volume1,
                         report.results.surface1, report.results.carbon2, report.results.volume2,
                         report.results.surface2, report.results.pieces2})
    EXPECT_EQ(v, 0.0);
  for (const ResultBox box : {ResultBox::Text10, ResultBox::Text11, ResultBox::Text6, ResultBox::Text7,
                              ResultBox::Text12, ResultBox::Text13, ResultBox::Text9})
    EXPECT_EQ(window.results[box], "0") << name(box);
  EXPECT_EQ(st.RecordCount, 0);
  const std::string results = dir.read("Carbon_test.txt");
  EXPECT_EQ(results.find('\n'), results.size() - 1) << results;  // the header line only
}

INSTANTIATE_TEST_SUITE_P(Files, StartEmptyPlot,
                         ::testing::Values(EmptyPlot{"Empty", ""}, EmptyPlot{"BlankLines", "\r\n  \r\n"},
                                           EmptyPlot{"HeaderOnly", "Порода;D1;D2;Длина\r\n"},
                                           EmptyPlot{"HeaderOnlyNoLineEnd", "code,D1,D2,length"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plot of zeros after a plot of pieces: nothing of the pieces' table survives.
TEST(StartEmptyPlotAfterAnother, LeavesNothingOfTheEarlierPlot) {
  testing::TempDir dir;
  dir.write("a.txt", "Л,20,20,5\n");
  dir.write("b.txt", "");
  EstimateState st;
  RecordingWindow window;
  window.inputs[InputBox::Text4] = "a.txt";
  Start(st, window, StartSettings{dir.dir(), ",", 5});
  window.inputs[InputBox::Text4] = "b.txt";
  const StartReport report = Start(st, window, StartSettings{dir.dir(), ",", 5});
  EXPECT_EQ(window.results[ResultBox::Text10], "0");
  EXPECT_EQ(window.results[ResultBox::Text6], "0");
  EXPECT_EQ(report.results.carbon2, 0.0);
}

}  // namespace
}  // namespace deadwood
