// UTF-8 to the console's UTF-16 piece by piece: the program writes its
// output in pieces that may end inside a letter.

#include <gtest/gtest.h>

#include "ConsoleText.h"

namespace deadwood::cli {
namespace {

struct Pieces {
  const char* name;
  std::vector<std::string> utf8;
  std::u16string utf16;  // of all pieces together
};

class ConsoleUtf16 : public ::testing::TestWithParam<Pieces> {};

TEST_P(ConsoleUtf16, SequencesCutBetweenPiecesComeWhole) {
  Utf16Pieces pieces;
  std::u16string wide;
  for (const std::string& piece : GetParam().utf8) wide += pieces.take(piece);
  EXPECT_EQ(wide, GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleUtf16,
    ::testing::Values(
        Pieces{"Whole", {"Файл 1 из 2\r\x1b[K"}, u"Файл 1 из 2\r\x1b[K"},
        Pieces{"CyrillicCutInTwo", {"\xD0", "\xA4\xD0", "\xB0йл"}, u"Файл"},
        Pieces{"FourBytesInFourPieces", {"a\xF0", "\x9F", "\x8C", "\xB2z"}, u"a\U0001F332z"},
        Pieces{"ThreeBytesCutAfterTwo", {"\xE2\x84", "\x96 5"}, u"№ 5"},
        // A stray byte is no start of anything: it shows as one mark.
        Pieces{"StrayContinuationByte", {"a\x80" "b"}, u"a\uFFFDb"},
        Pieces{"BrokenSequence", {"\xD0" "b"}, u"\uFFFDb"},
        Pieces{"BrokenAcrossPieces", {"\xE2\x84", "b"}, u"\uFFFD\uFFFDb"},
        Pieces{"Overlong", {"\xC0\xAF\xE0\x80\xAF"}, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        Pieces{"Surrogate", {"\xED\xA0\x80"}, u"\uFFFD\uFFFD\uFFFD"},
        Pieces{"BeyondUnicode", {"\xF4\x90\x80\x80"}, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Pieces{"EmptyPieces", {"", "\xD0", "", "\xAF", ""}, u"Я"}),
    [](const auto& info) { return std::string(info.param.name); });

// A cut sequence is held until its end comes, and not shown twice.
TEST(ConsoleUtf16, HoldsOnlyTheCutSequence) {
  Utf16Pieces pieces;
  EXPECT_EQ(pieces.take("ab\xD0"), u"ab");
  EXPECT_EQ(pieces.take("\xAF"), u"Я");
  EXPECT_EQ(pieces.take("c"), u"c");
}

}  // namespace
}  // namespace deadwood::cli
