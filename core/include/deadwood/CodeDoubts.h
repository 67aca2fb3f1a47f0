#pragma once
// Species codes that are counted as conifer but were probably not meant so:
// a look-alike of a deciduous code (the same code but for case, Latin letters
// that look Cyrillic, Latin L for «Л», blanks and dots: «б» or «Б.» for «Б»,
// a Latin «Oc» for «Ос», «л» or «L» for «Л»), the usual Russian field
// abbreviations of deciduous trees while «Л» alone is deciduous (Б берёза,
// Ос осина, Д дуб, Лп липа...), and a code that looks like a note. Every
// front end warns of them by this one rule.

#include <string>
#include <string_view>

#include "deadwood/DeciduousCodes.h"
#include "deadwood/deadwood.h"

namespace deadwood {

enum class CodeDoubt { None, SlipForDeciduous, DeciduousName };

// Against «Л» alone, the window's notation.
CodeDoubt doubtAbout(std::string_view code);

// The deciduous code that `code` is a look-alike of (the first of them);
// none when `code` is itself one of them or is like none.
const std::string* lookAlikeOf(std::string_view code, const DeciduousCodes& deciduous);

// The warning for a code of a data file, from «код породы» on, without a
// line end; empty when the code is no doubt. With the crew's own deciduous
// codes (named `option` in the warning), a code among them is no doubt, a
// look-alike of one is told, and a tree's name not among them is taken as
// the crew meant it.
std::string codeWarning(const SpeciesTally& tally, const DeciduousCodes& deciduous = defaultDeciduousCodes(),
                        std::string_view option = "--deciduous-codes");

// The warning for a code that looks like a note (a blank, a bracket, more
// than three letters), counted as conifer, from «строка» on; empty when it
// does not, or is deciduous, or is told as a look-alike.
std::string noteWarning(const SpeciesTally& tally, const DeciduousCodes& deciduous);

}  // namespace deadwood
