#pragma once
// Species codes that are counted as conifer but were probably not meant so.
// Only «Л», the Cyrillic capital, is deciduous: a slip for it (Latin L,
// lower-case л, «Л» with a blank or a dot) and the usual Russian field
// abbreviations of deciduous trees (Б берёза, Ос осина, Д дуб, Лп липа...)
// count as conifer. Every front end warns of them by this one rule.

#include <string>
#include <string_view>

#include "deadwood/DeciduousCodes.h"
#include "deadwood/deadwood.h"

namespace deadwood {

enum class CodeDoubt { None, SlipForDeciduous, DeciduousName };

CodeDoubt doubtAbout(std::string_view code);

// The warning for a code of a data file, from «код породы» on, without a
// line end; empty when the code is no doubt. With the crew's own deciduous
// codes, a code among them is no doubt, a slip for «Л» only while «Л» is one
// of them, and a tree's name not among them is taken as the crew meant it.
std::string codeWarning(const SpeciesTally& tally, const DeciduousCodes& deciduous = defaultDeciduousCodes());

}  // namespace deadwood
