#include "deadwood/CodeDoubts.h"

#include <array>
#include <utility>

#include "deadwood/QuotedText.h"
#include "deadwood/Slips.h"

namespace deadwood {
namespace {

const std::string Deciduous = "Л";

// As field notes abbreviate them: берёза, осина, дуб, липа, ольха, ива, клён,
// ясень, вяз.
constexpr std::array<std::string_view, 9> DeciduousNames{"Б", "Ос", "Д", "Лп", "Ол", "Ив", "Кл", "Я", "Вз"};

// The code without blanks and dots, as a spreadsheet or a hurried hand may
// leave them around it.
std::string withoutBlanksAndDots(std::string_view code) {
  std::string core;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] == ' ' || code[i] == '\t' || code[i] == '.') continue;
    if (code.substr(i, 2) == "\xC2\xA0") {  // no-break space, as spreadsheets put it
      ++i;
      continue;
    }
    core += code[i];
  }
  return core;
}

// Latin letters that a Cyrillic keyboard layout or an eye takes for Cyrillic
// ones, in upper case; L for «Л», as a Latin layout writes it.
constexpr std::array<std::pair<char, std::string_view>, 13> LatinLookAlikes{{{'A', "А"},
                                                                              {'B', "В"},
                                                                              {'C', "С"},
                                                                              {'E', "Е"},
                                                                              {'H', "Н"},
                                                                              {'K', "К"},
                                                                              {'L', "Л"},
                                                                              {'M', "М"},
                                                                              {'O', "О"},
                                                                              {'P', "Р"},
                                                                              {'T', "Т"},
                                                                              {'X', "Х"},
                                                                              {'Y', "У"}}};

// What is left of a code when case, Latin look-alikes, blanks and dots are
// set aside: two codes with the same key look alike.
std::string lookAlikeKey(std::string_view code) {
  const std::string core = withoutBlanksAndDots(code);
  std::string key;
  for (std::size_t i = 0; i < core.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(core[i]);
    if (c < 0x80) {
      const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
      std::string letter(1, upper);
      for (const auto& [latin, cyrillic] : LatinLookAlikes)
        if (latin == upper) letter = cyrillic;
      key += letter;
      continue;
    }
    const unsigned char next = i + 1 < core.size() ? static_cast<unsigned char>(core[i + 1]) : 0;
    // Cyrillic small letters in UTF-8: а..п D0 B0..BF, р..я D1 80..8F, ё D1 91.
    if (c == 0xD0 && next >= 0xB0 && next <= 0xBF) {
      key += '\xD0';
      key += static_cast<char>(next - 0x20);
      ++i;
    } else if (c == 0xD1 && next >= 0x80 && next <= 0x8F) {
      key += '\xD0';
      key += static_cast<char>(next + 0x20);
      ++i;
    } else if (c == 0xD1 && next == 0x91) {
      key += "Ё";
      ++i;
    } else {
      key += core[i];
    }
  }
  return key;
}

}  // namespace

const std::string* lookAlikeOf(std::string_view code, const DeciduousCodes& deciduous) {
  if (isDeciduous(code, deciduous)) return nullptr;
  const std::string key = lookAlikeKey(code);
  if (key.empty()) return nullptr;
  for (const std::string& d : deciduous)
    if (lookAlikeKey(d) == key) return &d;
  return nullptr;
}

CodeDoubt doubtAbout(std::string_view code) {
  if (lookAlikeOf(code, defaultDeciduousCodes())) return CodeDoubt::SlipForDeciduous;
  if (code == Deciduous) return CodeDoubt::None;
  const std::string core = withoutBlanksAndDots(code);
  for (std::string_view name : DeciduousNames)
    if (core == name) return CodeDoubt::DeciduousName;
  return CodeDoubt::None;
}

std::string codeWarning(const SpeciesTally& tally, const DeciduousCodes& deciduous, std::string_view option) {
  if (isDeciduous(tally.code, deciduous)) return {};
  const bool onlyL = deciduous.size() == 1 && deciduous.front() == Deciduous;
  const std::string* like = lookAlikeOf(tally.code, deciduous);
  if (!like && !(onlyL && doubtAbout(tally.code) == CodeDoubt::DeciduousName)) return {};
  std::string out = "код породы " + quotedForMessage(tally.code) + " (записей: " + std::to_string(tally.records) +
                    ", первая в строке " + std::to_string(tally.firstLine) + ") ";
  if (like && onlyL) {
    out += "похож на «Л», но считается хвойным: лиственные — только код «Л», заглавная кириллическая буква";
  } else if (like) {
    std::string listed;
    for (const std::string& code : deciduous) {
      if (!listed.empty()) listed += ", ";
      listed += quotedForMessage(code);
    }
    out += "похож на «" + *like + "», но считается хвойным: лиственные — только " +
           (deciduous.size() == 1 ? "код " : "коды ") + listed + " (" + std::string(option) + ")";
  } else
    out += "— обозначение лиственной породы, но считается хвойным: лиственные — только код «Л»; чтобы считать "
           "эти записи лиственными, замените код на «Л»";
  return out;
}

std::string noteWarning(const SpeciesTally& tally, const DeciduousCodes& deciduous) {
  if (!looksLikeNote(tally.code) || isDeciduous(tally.code, deciduous) || lookAlikeOf(tally.code, deciduous))
    return {};
  return "строка " + std::to_string(tally.firstLine) + ": код породы " + shownCode(tally.code) +
         " похоже на примечание (пробел, скобка или больше трёх букв), считается хвойным (записей: " +
         std::to_string(tally.records) + ")";
}

}  // namespace deadwood
