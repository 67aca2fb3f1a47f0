// Sizes measured in US units, read once where a record is read: inches to
// centimetres, feet to metres, the nearest double of the exact metric value.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deadwood/DataFile.h"
#include "deadwood/FieldLength.h"
#include "deadwood/MeasureUnits.h"

namespace deadwood {
namespace {

struct UsRecord {
  std::string name;
  std::string text;  // a file of one record
  double d1, d2, length;  // in cm and m, as a crew typing the metric values gets them
  std::int16_t d2Whole;   // model 2's classes: the nearest whole centimetre
};

void PrintTo(const UsRecord& c, std::ostream* os) { *os << c.name; }

const UsRecord UsRecords[] = {
    // 5 in = 12.7 cm, the nearest whole 13; 6.5 ft = 1.9812 m.
    {"FieldTable", "Порода;D1;D2;Длина;Участок\nЕ;8;5;6.5;1\n", 20.32, 12.7, 1.9812, 13},
    // The seed's four columns in inches and feet too: its whole D2 in inches is no whole centimetre.
    {"FourColumns", "Е,12,3,10\n", 30.48, 7.62, 3.048, 8},
    // Its rule of a whole D2 holds in inches: 2.5 is 2 (halves to even), 5.08 cm.
    {"FourColumnsDecimalD2", "Е,12,2.5,10\n", 30.48, 5.08, 3.048, 5},
    {"DecimalInches", "Порода;D1;D2;Длина;Участок\nЛ;8.5;2.5;0.5;1\n", 21.59, 6.35, 0.1524, 6},
    // 4 in = 10.16 cm is 10; a whole centimetre count stays without a fraction: 50 in = 127 cm.
    {"WholeCentimetres", "Порода;D1;D2;Длина;Участок\nЕ;50;50;1;1\n", 127, 127, 0.3048, 127},
};

class UsSizes : public ::testing::TestWithParam<UsRecord> {};

TEST_P(UsSizes, AreTheMetricOnesToTheBit) {
  const UsRecord& c = GetParam();
  DataFile file("p.txt", c.text);
  file.setUnits(Units::Us);
  DebrisRecord r;
  file.readRecord(r);
  EXPECT_EQ(r.D1, c.d1);
  EXPECT_EQ(r.D2Exact ? *r.D2Exact : static_cast<double>(r.D2), c.d2);
  EXPECT_EQ(r.D2, c.d2Whole);
  EXPECT_EQ(r.PieceLen, c.length);
}

INSTANTIATE_TEST_SUITE_P(Cases, UsSizes, ::testing::ValuesIn(UsRecords),
                         [](const auto& info) { return info.param.name; });

TEST(UsSizes, MetricIsAsWrittenToTheBit) {
  DataFile metric("p.txt", "Е,12,3,10\n");
  DebrisRecord r;
  metric.readRecord(r);
  EXPECT_EQ(r.D1, 12);
  EXPECT_EQ(r.D2, 3);
  EXPECT_FALSE(r.D2Exact);
  EXPECT_EQ(r.PieceLen, 10);
  // The functions leave metric values alone, whatever their digits.
  for (const double v : {0.1, 7.3152, 1e300, -3.0}) {
    EXPECT_EQ(diameterInCentimetres(v, Units::Metric), v);
    EXPECT_EQ(lengthInMetres(v, Units::Metric), v);
    EXPECT_EQ(lengthAsMeasured(v, Units::Metric), v);
  }
}

TEST(UsSizes, AD2PastTheRangeInCentimetresIsRefused) {
  // 13000 in = 33020 cm: a whole number of inches the metric range no longer holds.
  DataFile file("p.txt", "Е,12,13000,10\n");
  file.setUnits(Units::Us);
  DebrisRecord r;
  try {
    file.readRecord(r);
    FAIL() << "no refusal";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()),
              "Файл данных p.txt, строка 1, запись 1, поле D2: \"13000\" дюйм. — в сантиметрах вне диапазона -32768..32767");
  }
}

// A diameter where the transect crosses the piece is in inches too: 5 in is
// 12.7 cm, the length in feet.
TEST(UsSizes, ACrossingDiameterIsInInches) {
  DataFile file("p.txt", "Порода;Диаметр;Длина\nЕ;5;10\n");
  file.setUnits(Units::Us);
  DebrisRecord r;
  file.readRecord(r);
  ASSERT_TRUE(r.Diameter);
  EXPECT_EQ(*r.Diameter, 12.7);
  EXPECT_EQ(r.PieceLen, 3.048);
}

// A table's transect lengths in feet: 24 ft is 7.3152 m, the double a crew
// typing 7.3152 gets, and back again 24.
TEST(UsLengths, ATransectOf24FeetIs7Point3152Metres) {
  const DataFile file("t.txt", "Порода;D1;D2;Длина;Участок;Длина трансекты\nЕ;8;4;10;1;24\n");
  const std::vector<DataFile::Plot> plots = file.plots();
  ASSERT_EQ(plots.size(), 1u);
  const double metres = fieldLength(plots[0], "t.txt", 0, Units::Us);
  EXPECT_EQ(metres, 7.3152);
  EXPECT_EQ(lengthAsMeasured(metres, Units::Us), 24);
  EXPECT_EQ(fieldLength(plots[0], "t.txt", 0), 24);
  EXPECT_EQ(plotHectares(24, Units::Us), 7.3152 * 7.3152 / 10000);
  EXPECT_EQ(plotHectares(24, Units::Metric), 24.0 * 24 / 10000);
}

TEST(UnitsNames, OnlyTheTwoThereAre) {
  EXPECT_EQ(unitsNamed("metric"), Units::Metric);
  EXPECT_EQ(unitsNamed("us"), Units::Us);
  for (const char* other : {"US", "imperial", "", " us", "metric "}) EXPECT_FALSE(unitsNamed(other)) << other;
  EXPECT_STREQ(unitsName(Units::Us), "us");
  EXPECT_STREQ(unitsName(Units::Metric), "metric");
  EXPECT_EQ(unknownUnits("cm"), "\"cm\" — нет таких единиц: metric (метрические) или us (дюймы, футы, акры)");
}

}  // namespace
}  // namespace deadwood
