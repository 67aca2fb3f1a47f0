// The JSON writer itself: a number that is not finite, and text that is not
// clean UTF-8, must still give a valid line.

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "JsonOutput.h"

namespace deadwood::cli {
namespace {

struct NumberCase {
  std::string name;
  double value;
  std::string number, whole;  // as appendJsonNumber and appendJsonWhole write it
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

const NumberCase numberCases[] = {
    {"Shortest", 0.1, "0.1", "0.1"},
    {"WholeWithoutFraction", 31.0, "31", "31"},
    {"LargeWhole", 1e18, "1e+18", "1000000000000000000"},
    {"BeyondInt64", 1e20, "1e+20", "1e+20"},
    {"NegativeZero", -0.0, "-0", "0"},
    {"Tiny", 5e-324, "5e-324", "5e-324"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), "null", "null"},
    {"Infinity", std::numeric_limits<double>::infinity(), "null", "null"},
    {"MinusInfinity", -std::numeric_limits<double>::infinity(), "null", "null"},
};

class JsonNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumber, IsValidJson) {
  std::string number, whole;
  appendJsonNumber(number, GetParam().value);
  appendJsonWhole(whole, GetParam().value);
  EXPECT_EQ(number, GetParam().number);
  EXPECT_EQ(whole, GetParam().whole);
  EXPECT_TRUE(nlohmann::json::accept(number));
  EXPECT_TRUE(nlohmann::json::accept(whole));
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonNumber, ::testing::ValuesIn(numberCases),
                         [](const auto& info) { return info.param.name; });

struct StringCase {
  std::string name;
  std::string text, json;
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

const StringCase stringCases[] = {
    {"Cyrillic", "участок 1/пл.txt", "\"участок 1/пл.txt\""},
    {"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
    {"ControlCharacters", std::string("a\nb\tc\rd\x01\x7f\0", 10), R"("a\nb\tc\rd\u0001\u007f\u0000")"},
    {"Windows1251Byte", "\xcb.txt", "\"\xEF\xBF\xBD.txt\""},
    {"TruncatedSequence", "\xd0", "\"\xEF\xBF\xBD\""},
    {"Overlong", "\xc0\xaf", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
    {"Surrogate", "\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    {"FourBytes", "\xf0\x9f\x8c\xb2", "\"\xf0\x9f\x8c\xb2\""},
};

class JsonString : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonString, IsEscapedIntoValidUtf8) {
  std::string out;
  appendJsonString(out, GetParam().text);
  EXPECT_EQ(out, GetParam().json);
  EXPECT_TRUE(nlohmann::json::accept(out));
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonString, ::testing::ValuesIn(stringCases),
                         [](const auto& info) { return info.param.name; });

TEST(JsonLine, StaysValidWithValuesThatAreNotFinite) {
  study::PlotResult r;
  r.results.carbon1 = std::numeric_limits<double>::quiet_NaN();
  r.results.pieces2 = std::numeric_limits<double>::infinity();
  r.spread = study::RunSpread{std::numeric_limits<double>::quiet_NaN(), 1, 2, 3};
  r.runs = {RunRecord{1, 2, std::numeric_limits<double>::infinity(), 4, 5}};
  const auto j = nlohmann::json::parse(jsonLine("a.txt", r));
  EXPECT_TRUE(j["model1"]["carbon"].is_null());
  EXPECT_TRUE(j["model2"]["pieces"].is_null());
  EXPECT_TRUE(j["model2"]["sd"]["carbon"].is_null());
  EXPECT_TRUE(j["model2"]["runs"][0]["surface"].is_null());
  EXPECT_EQ(j["model2"]["runs"][0]["drawn"], 5);
}

}  // namespace
}  // namespace deadwood::cli
