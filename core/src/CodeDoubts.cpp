#include "deadwood/CodeDoubts.h"

#include <array>

#include "deadwood/QuotedText.h"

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

}  // namespace

CodeDoubt doubtAbout(std::string_view code) {
  if (code == Deciduous) return CodeDoubt::None;
  const std::string core = withoutBlanksAndDots(code);
  if (core == "Л" || core == "л" || core == "L" || core == "l") return CodeDoubt::SlipForDeciduous;
  for (std::string_view name : DeciduousNames)
    if (core == name) return CodeDoubt::DeciduousName;
  return CodeDoubt::None;
}

std::string codeWarning(const SpeciesTally& tally, const DeciduousCodes& deciduous) {
  if (isDeciduous(tally.code, deciduous)) return {};
  const CodeDoubt doubt = doubtAbout(tally.code);
  if (doubt == CodeDoubt::None) return {};
  constexpr std::string_view Deciduous = "Л";
  const bool onlyL = deciduous.size() == 1 && deciduous.front() == Deciduous;
  if (doubt == CodeDoubt::SlipForDeciduous && !isDeciduous(Deciduous, deciduous)) return {};
  if (doubt == CodeDoubt::DeciduousName && !onlyL) return {};
  std::string out = "код породы " + quotedForMessage(tally.code) + " (записей: " + std::to_string(tally.records) +
                    ", первая в строке " + std::to_string(tally.firstLine) + ") ";
  if (doubt == CodeDoubt::SlipForDeciduous && onlyL) {
    out += "похож на «Л», но считается хвойным: лиственные — только код «Л», заглавная кириллическая буква";
  } else if (doubt == CodeDoubt::SlipForDeciduous) {
    std::string listed;
    for (const std::string& code : deciduous) {
      if (!listed.empty()) listed += ", ";
      listed += quotedForMessage(code);
    }
    out += "похож на «Л», но считается хвойным: лиственные — только коды " + listed + " (--deciduous-codes)";
  } else
    out += "— обозначение лиственной породы, но считается хвойным: лиственные — только код «Л»; чтобы считать "
           "эти записи лиственными, замените код на «Л»";
  return out;
}

}  // namespace deadwood
