#pragma once
// Species codes that look the same and are not: Latin letters typed for the
// Cyrillic ones of the same shape («E» for «Е», «C» for «С»), which a
// keyboard layout left on the other language gives without a sign.

#include <string>
#include <string_view>

namespace deadwood {

// The code with each Latin letter of a Cyrillic look-alike put as that
// Cyrillic letter: two codes that differ only so give the same text.
std::string cyrillicLookAlike(std::string_view code);

// For a code of a table that matched nothing: when it differs from `dataCode`
// only by look-alike letters, what tells them apart, as
// «похоже на код "Е" данных: в таблице латинские буквы, в данных кириллические»;
// empty otherwise.
std::string lookAlikeNote(std::string_view tableCode, std::string_view dataCode);

}  // namespace deadwood
