#pragma once
// Which species codes a data file holds, and which look like a slip for «Л»:
// the codes are counted as the window counts them (only «Л» is deciduous),
// and the user is told when a code probably meant otherwise.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deadwood/DeciduousCodes.h"
#include "deadwood/deadwood.h"

namespace deadwood::cli {

struct SpeciesGroups {
  std::int64_t deciduous = 0;  // records with the code «Л»
  std::int64_t conifer = 0;    // every other record
};
// Deciduous: the records whose code is one of `deciduous` (--deciduous-codes).
SpeciesGroups speciesGroups(const std::vector<SpeciesTally>& species,
                            const DeciduousCodes& deciduous = defaultDeciduousCodes());

// Latin L or l, lower-case л, or «Л» with blanks or a dot: read as conifer,
// probably meant deciduous.
bool looksLikeDeciduousSlip(std::string_view code);

// "Породы: лиственные 12, хвойные 28; коды: "Л" 12, "Х" 27, "L" 1" (the
// first codes only when there are very many).
std::string speciesLine(const std::vector<SpeciesTally>& species,
                        const DeciduousCodes& deciduous = defaultDeciduousCodes());

// One warning line for standard error per code that looks like a slip.
// Only while «Л» is a deciduous code: in a notation without it «Л» is larch.
std::string slipWarnings(std::string_view file, const std::vector<SpeciesTally>& species,
                         const DeciduousCodes& deciduous = defaultDeciduousCodes());

}  // namespace deadwood::cli
