/*
 * Explains why two differing codes look the same to a reader: one has Latin letters where the
 * other has Cyrillic ones. Both are folded to Cyrillic and compared, and the note then says which
 * side holds the Latin letters.
 */
#include "deadwood/detail/LookAlikeCodes.h"

#include "deadwood/QuotedText.h"

namespace deadwood {
namespace {

struct Pair {
  char latin;
  const char* cyrillic;  // UTF-8
};

// Letters of one shape in both alphabets, capitals and small.
constexpr Pair Pairs[] = {
    {'A', "А"}, {'B', "В"}, {'C', "С"}, {'E', "Е"}, {'H', "Н"}, {'K', "К"}, {'M', "М"}, {'O', "О"},
    {'P', "Р"}, {'T', "Т"}, {'X', "Х"}, {'Y', "У"}, {'a', "а"}, {'c', "с"}, {'e', "е"}, {'o', "о"},
    {'p', "р"}, {'x', "х"}, {'y', "у"},
};

// nullptr means the letter has no twin in the table.
const char* cyrillicFor(char c) {
  for (const Pair& p : Pairs)
    if (p.latin == c) return p.cyrillic;
  return nullptr;
}

bool hasLatinLookAlike(std::string_view code) {
  for (char c : code)
    if (cyrillicFor(c)) return true;
  return false;
}

}  // namespace

std::string cyrillicLookAlike(std::string_view code) {
  std::string out;
  // Goes byte by byte: the bytes of a Cyrillic letter in UTF-8 are outside ASCII, match no Latin
  // entry and are copied unchanged.
  for (char c : code) {
    const char* cyrillic = cyrillicFor(c);
    if (cyrillic)
      out += cyrillic;
    else
      out += c;
  }
  return out;
}

std::string lookAlikeNote(std::string_view tableCode, std::string_view dataCode) {
  // Identical codes need no note, and codes that differ after folding are not look-alikes.
  if (tableCode == dataCode || cyrillicLookAlike(tableCode) != cyrillicLookAlike(dataCode)) return "";
  const bool latinInTable = hasLatinLookAlike(tableCode) && !hasLatinLookAlike(dataCode);
  const bool latinInData = hasLatinLookAlike(dataCode) && !hasLatinLookAlike(tableCode);
  std::string out = "похоже на код " + quotedForMessage(dataCode) + " данных: ";
  if (latinInTable) return out + "в таблице латинские буквы, в данных кириллические";
  if (latinInData) return out + "в таблице кириллические буквы, в данных латинские";
  // Reached when both codes hold Latin look-alikes, but in different places.
  return out + "латинские и кириллические буквы в них стоят по-разному";
}

}  // namespace deadwood
