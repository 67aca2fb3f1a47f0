#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "deadwood/detail/ClassTable.h"
#include "deadwood/Failure.h"

namespace deadwood {
namespace {

struct Classed {
  const char* name;
  DebrisRecord record;
  ClassCell cell;
  double weight;
};
void PrintTo(const Classed& c, std::ostream* os) { *os << c.name; }

class RecordClasses : public ::testing::TestWithParam<Classed> {};

TEST_P(RecordClasses, FallsInItsCell) {
  const RecordClass rc = classOf(GetParam().record, 61, [] { return std::string("запись"); });
  EXPECT_EQ(rc.cell, GetParam().cell);
  EXPECT_EQ(rc.weight, GetParam().weight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordClasses,
    ::testing::Values(Classed{"Length2_3", {"Х", 20, 10, 2.3}, {2, 20, 10, 3}, 50.0 / 3},
                      Classed{"Length3", {"Х", 20, 10, 3.0}, {2, 20, 10, 3}, 50.0 / 3},
                      Classed{"Length0_4", {"Х", 20, 10, 0.4}, {2, 20, 10, 1}, 50},
                      Classed{"NegativeLengthInClass1", {"Х", 20, 10, -3}, {2, 20, 10, 1}, 50},
                      Classed{"Length2", {"Л", 20, 10, 2}, {1, 20, 10, 2}, 25},
                      Classed{"Length4", {"Л", 20, 10, 4}, {1, 20, 10, 4}, 12.5},
                      Classed{"D1_24_5", {"Л", 24.5, 10, 4}, {1, 24, 10, 4}, 12.5},
                      Classed{"D1_25_5", {"Л", 25.5, 10, 4}, {1, 26, 10, 4}, 12.5},
                      Classed{"D1_0_5", {"Л", 0.5, 10, 4}, {1, 0, 10, 4}, 12.5},
                      Classed{"D1_Minus0_5", {"Л", -0.5, 10, 4}, {1, 0, 10, 4}, 12.5}),
    [](const auto& info) { return info.param.name; });

struct OutOfTable {
  const char* name;
  DebrisRecord record;
  double maxLen;
  const char* message;
};
void PrintTo(const OutOfTable& c, std::ostream* os) { *os << c.name; }

class RecordOutside : public ::testing::TestWithParam<OutOfTable> {};

TEST_P(RecordOutside, IsRefusedNamingTheRecord) {
  try {
    classOf(GetParam().record, GetParam().maxLen, [] { return std::string("Файл данных t.txt, запись 7"); });
    FAIL();
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordOutside,
    ::testing::Values(OutOfTable{"D1BelowMinusHalf", {"Л", -0.6, 10, 4}, 5,
                                 "Файл данных t.txt, запись 7, поле D1: -0.6 меньше -0.5, класс диаметра вне таблицы"},
                      OutOfTable{"NegativeD2", {"Л", 10, -1, 4}, 5,
                                 "Файл данных t.txt, запись 7, поле D2: -1 отрицательно, класс диаметра вне таблицы"},
                      OutOfTable{"NoLengthClass", {"Л", 10, 1, -0.5}, 0,
                                 "Файл данных t.txt, запись 7, поле «длина»: нет класса длины, все длины "
                                 "отрицательны (-0.5)"}),
    [](const auto& info) { return info.param.name; });

ClassTable tableOf(const std::vector<DebrisRecord>& records, double maxLen) {
  ClassTable t;
  t.build(records, maxLen);
  return t;
}

TEST(ClassTable, BuildGivesTheLastRecordsSpecies) {
  ClassTable t;
  EXPECT_EQ(t.build({{"Х", 20, 10, 2}, {"Л", 20, 10, 4}}, 5), 1);
  EXPECT_EQ(t.build({{"Л", 20, 10, 2}, {"Х", 20, 10, 4}}, 5), 2);
  EXPECT_EQ(t.ClassWeight({1, 20, 10, 2}), 25);  // the earlier table is gone
  EXPECT_EQ(t.ClassWeight({2, 20, 10, 4}), 12.5);
}

TEST(ClassTable, BuildNamesTheRecordItRefuses) {
  ClassTable t;
  try {
    t.build({{"Л", 20, 10, 2}, {"Л", 20, -1, 2}}, 5);
    FAIL();
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "запись 2, поле D2: -1 отрицательно, класс диаметра вне таблицы");
  }
}

// The first record begins the search: from 0 instead, sizes all below 0
// would give top classes of 1.
TEST(TopClasses, BeginWithTheFirstRecord) {
  const LargestSizes top = topClassesOf({{"Л", -0.4, 0, -2}, {"Л", -0.3, 0, -1.5}});
  EXPECT_EQ(top.MaxD1, 0);
  EXPECT_EQ(top.MaxD2, 1);
  EXPECT_EQ(top.MaxLen, -1);
}

TEST(ClassTable, ShortPieceHasTwiceTheProbabilityOfALongOne) {
  const ClassTable t = tableOf({{"Л", 20, 10, 2}, {"Л", 20, 10, 4}}, 5);
  EXPECT_EQ(t.TotalWeight(), 37.5);
  EXPECT_EQ(t.ClassWeight({1, 20, 10, 2}), 25);
  EXPECT_EQ(t.ClassWeight({1, 20, 10, 4}), 12.5);
  EXPECT_EQ(t.ClassProb({1, 20, 10, 2}), 25 / 37.5);
  EXPECT_EQ(t.ClassProb({1, 20, 10, 4}), 12.5 / 37.5);
}

TEST(ClassTable, OneRecordIsChosenByEveryDraw) {
  const ClassTable t = tableOf({{"Х", 1, 1, 1}}, 2);
  for (float r : {0.0f, 0.5f, 0.99999994f}) EXPECT_EQ(t.PickClass(r), (ClassCell{2, 1, 1, 1}));
}

TEST(ClassTable, DiameterClassZeroWeighsButIsNeverChosen) {
  const ClassTable t = tableOf({{"Х", 0.5, 1, 1}, {"Х", 10, 1, 1}}, 2);
  EXPECT_EQ(t.TotalWeight(), 100);
  EXPECT_EQ(t.ClassProb({2, 0, 1, 1}), 0);
  EXPECT_EQ(t.PickClass(0.25f), (ClassCell{2, 10, 1, 1}));
  EXPECT_EQ(t.PickClass(0.5f), std::nullopt);  // the probabilities sum to 1/2
  EXPECT_TRUE(t.anyProbability());
  EXPECT_FALSE(tableOf({{"Х", 0.4, 1, 1}, {"Л", -0.5, 3, 1}}, 2).anyProbability());
}

struct OnASum {
  const char* name;
  std::vector<DebrisRecord> records;
  float r;
  ClassCell chosen;
};
void PrintTo(const OnASum& c, std::ostream* os) { *os << c.name; }

class DrawOnARunningSum : public ::testing::TestWithParam<OnASum> {};

// The first cell whose running sum is strictly above the draw: a draw equal
// to a sum belongs to the next cell.
TEST_P(DrawOnARunningSum, ChoosesTheFirstSumStrictlyAbove) {
  EXPECT_EQ(tableOf(GetParam().records, 6).PickClass(GetParam().r), GetParam().chosen);
}

// Three records of length 5 (weight 10 each) and one of length 1 (weight 50):
// running sums 0.375 then 1 with the long pieces' cell first, 0.625 then 1
// with the short piece's.
const std::vector<DebrisRecord> LongFirst{{"Х", 20, 10, 5}, {"Х", 20, 10, 5}, {"Х", 20, 10, 5}, {"Х", 30, 10, 1}};
const std::vector<DebrisRecord> ShortFirst{{"Х", 20, 10, 5}, {"Х", 20, 10, 5}, {"Х", 20, 10, 5}, {"Х", 10, 10, 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOnARunningSum,
    ::testing::Values(OnASum{"OnThreeEighths", LongFirst, 0.375f, {2, 30, 10, 1}},
                      OnASum{"JustBelowThreeEighths", LongFirst, 0.37499997f, {2, 20, 10, 5}},
                      OnASum{"OnFiveEighths", ShortFirst, 0.625f, {2, 20, 10, 5}},
                      OnASum{"JustBelowFiveEighths", ShortFirst, 0.62499994f, {2, 10, 10, 1}}),
    [](const auto& info) { return info.param.name; });

// The scan over every cell of the full four-dimensional table, as the
// running sum is defined: the reference the sparse search must match.
struct DenseTable {
  int maxD1, maxD2, maxLen;
  std::vector<double> weight;
  double total = 0;

  DenseTable(int d1, int d2, int len)
      : maxD1(d1), maxD2(d2), maxLen(len), weight(3 * (d1 + 1) * (d2 + 1) * (len + 1), 0.0) {}
  double& at(int s, int d1, int d2, int k) { return weight[((s * (maxD1 + 1) + d1) * (maxD2 + 1) + d2) * (maxLen + 1) + k]; }
  std::optional<ClassCell> pick(float r) {
    double cum = 0;
    for (int s = 1; s <= 2; ++s)
      for (int d1 = 1; d1 <= maxD1; ++d1)
        for (int d2 = 0; d2 <= maxD2; ++d2)
          for (int k = 1; k <= maxLen; ++k) {
            cum = cum + at(s, d1, d2, k) / total;
            if (static_cast<double>(r) < cum) return ClassCell{s, d1, d2, k};
          }
    return std::nullopt;
  }
};

// The run loop's piece for a draw: the chosen cell's species, d1 / 100 and
// d2 / 100 in metres and length k; none where no cell is chosen.
void expectPieceOfCell(const ClassTable& table, float r, const std::optional<ClassCell>& cell) {
  const ClassTable::PieceSize* size = table.PickClassSize(r);
  ASSERT_EQ(size != nullptr, cell.has_value()) << "r " << r;
  if (!cell) return;
  EXPECT_EQ(size->Species, cell->s) << "r " << r;
  EXPECT_EQ(size->D1m, static_cast<double>(cell->d1) / 100) << "r " << r;
  EXPECT_EQ(size->D2m, static_cast<double>(cell->d2) / 100) << "r " << r;
  EXPECT_EQ(size->SimLen, static_cast<double>(cell->k)) << "r " << r;
}

TEST(ClassTable, ChoosesTheCellOfTheFullScan) {
  std::mt19937 gen(2024);
  for (int table = 0; table < 200; ++table) {
    const int records = 1 + static_cast<int>(gen() % 40);
    std::vector<DebrisRecord> recs;
    double maxD1 = 0, maxLen = 0;
    int maxD2 = 0;
    for (int i = 0; i < records; ++i) {
      DebrisRecord r{gen() % 2 ? "Л" : "Х", (gen() % 200) / 10.0 - 0.4, static_cast<std::int16_t>(gen() % 9),
                     (gen() % 80) / 10.0 + 0.1};
      maxD1 = std::max(maxD1, r.D1);
      maxD2 = std::max<int>(maxD2, r.D2);
      maxLen = std::max(maxLen, r.PieceLen);
      recs.push_back(r);
    }
    const int topD1 = static_cast<int>(std::floor(maxD1)) + 1, topD2 = maxD2 + 1,
              topLen = static_cast<int>(std::floor(maxLen)) + 1;
    const ClassTable sparse = tableOf(recs, topLen);
    DenseTable dense(topD1, topD2, topLen);
    for (const auto& r : recs) {
      const RecordClass rc = classOf(r, topLen, [] { return std::string(); });
      dense.at(rc.cell.s, static_cast<int>(rc.cell.d1), static_cast<int>(rc.cell.d2), static_cast<int>(rc.cell.k)) +=
          rc.weight;
      dense.total = dense.total + rc.weight;
    }
    ASSERT_EQ(sparse.TotalWeight(), dense.total);
    for (int draw = 0; draw < 300; ++draw) {
      const float r = static_cast<float>(gen() >> 8) * 0x1p-24f;
      ASSERT_EQ(sparse.PickClass(r), dense.pick(r)) << "table " << table << ", r " << r;
      expectPieceOfCell(sparse, r, dense.pick(r));
    }
  }
}

TEST(ClassTable, ChoosesTheCellOfTheFullScanAmongManySmallClasses) {
  // 300 long, thin classes share a ten-thousandth of the probability, so they
  // crowd into the first few draws' range; one short class holds the rest.
  std::vector<DebrisRecord> recs;
  for (int d1 = 1; d1 <= 300; ++d1) recs.push_back({"Х", static_cast<double>(d1), 1, 299.5});
  for (int i = 0; i < 5000; ++i) recs.push_back({"Х", 400, 0, 1});
  const int topLen = 300;
  const ClassTable sparse = tableOf(recs, topLen);
  DenseTable dense(401, 2, topLen);
  for (const auto& r : recs) {
    const RecordClass rc = classOf(r, topLen, [] { return std::string(); });
    dense.at(rc.cell.s, static_cast<int>(rc.cell.d1), static_cast<int>(rc.cell.d2), static_cast<int>(rc.cell.k)) +=
        rc.weight;
    dense.total = dense.total + rc.weight;
  }
  std::mt19937 gen(7);
  for (int draw = 0; draw < 400; ++draw) {
    const float r = static_cast<float>(gen() >> 8) * 0x1p-24f * 0.0003f;
    ASSERT_EQ(sparse.PickClass(r), dense.pick(r)) << "r " << r;
    expectPieceOfCell(sparse, r, dense.pick(r));
  }
  EXPECT_EQ(sparse.PickClass(0.5f), (ClassCell{2, 400, 0, 1}));
}

}  // namespace
}  // namespace deadwood
