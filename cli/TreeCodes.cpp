#include "TreeCodes.h"

#include "TextOutput.h"

#include "deadwood/QuotedText.h"

namespace deadwood::cli {
namespace {

const std::string Deciduous = "Л";

// More than a line of a terminal says nothing more.
constexpr std::size_t ListedCodes = 20;

}  // namespace

SpeciesGroups speciesGroups(const std::vector<SpeciesTally>& species, const DeciduousCodes& deciduous) {
  SpeciesGroups g;
  for (const SpeciesTally& s : species) (isDeciduous(s.code, deciduous) ? g.deciduous : g.conifer) += s.records;
  return g;
}

bool looksLikeDeciduousSlip(std::string_view code) {
  if (code == Deciduous) return false;
  std::string core;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] == ' ' || code[i] == '\t' || code[i] == '.') continue;
    if (code.substr(i, 2) == "\xC2\xA0") {  // no-break space, as spreadsheets put it
      ++i;
      continue;
    }
    core += code[i];
  }
  return core == "Л" || core == "л" || core == "L" || core == "l";
}

std::string speciesLine(const std::vector<SpeciesTally>& species, const DeciduousCodes& deciduous) {
  const SpeciesGroups g = speciesGroups(species, deciduous);
  std::string out = "Породы: лиственные " + std::to_string(g.deciduous) + ", хвойные " + std::to_string(g.conifer) +
                    "; коды: ";
  for (std::size_t i = 0; i < species.size() && i < ListedCodes; ++i) {
    if (i > 0) out += ", ";
    out += quotedForMessage(species[i].code) + " " + std::to_string(species[i].records);
  }
  if (species.size() > ListedCodes) out += " и ещё " + std::to_string(species.size() - ListedCodes);
  return out;
}

std::string slipWarnings(std::string_view file, const std::vector<SpeciesTally>& species,
                         const DeciduousCodes& deciduous) {
  std::string out;
  if (!isDeciduous(Deciduous, deciduous)) return out;
  const bool onlyL = deciduous.size() == 1;
  std::string listed;
  for (const std::string& code : deciduous) listed += (listed.empty() ? "" : ", ") + quotedForMessage(code);
  for (const SpeciesTally& s : species) {
    if (isDeciduous(s.code, deciduous) || !looksLikeDeciduousSlip(s.code)) continue;
    out += textError(file, "предупреждение: код породы " + quotedForMessage(s.code) + " (записей: " +
                               std::to_string(s.records) + ", первая в строке " + std::to_string(s.firstLine) +
                               ") похож на «Л», но считается хвойным: " +
                               (onlyL ? std::string("лиственные — только код «Л», заглавная кириллическая буква")
                                      : "лиственные — только коды " + listed + " (--deciduous-codes)"));
  }
  return out;
}

}  // namespace deadwood::cli
