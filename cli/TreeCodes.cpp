#include "TreeCodes.h"

#include "TextOutput.h"

#include "deadwood/QuotedText.h"
#include "deadwood/CodeDoubts.h"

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

bool looksLikeDeciduousSlip(std::string_view code) { return doubtAbout(code) == CodeDoubt::SlipForDeciduous; }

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
  for (const SpeciesTally& s : species) {
    const std::string warning = codeWarning(s, deciduous);
    if (!warning.empty()) out += textError(file, "предупреждение: " + warning);
  }
  return out;
}

}  // namespace deadwood::cli
