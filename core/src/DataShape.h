#pragma once
// How the lines of a data file are laid out, as field crews and spreadsheets
// write them: which character separates the fields, whether the first line is
// a header, and what a line with the wrong number of fields most likely shows.

#include <string>
#include <string_view>
#include <vector>

namespace deadwood {

// The comma of the plain form; the semicolon of a spreadsheet in a locale with
// a decimal comma; the tab of a copied or exported table.
inline constexpr char Comma = ',', Semicolon = ';', Tab = '\t';

// "запятой", "точкой с запятой", "табуляцией": the separator in a message.
const char* separatorByName(char separator);
// "запятая", "точка с запятой", "табуляция".
const char* separatorName(char separator);

// Whether numbers of a file with this separator may have a decimal comma:
// only where a comma cannot also separate fields.
inline bool allowsDecimalComma(char separator) { return separator != Comma; }

// A decimal number: sign, digits with one '.' (or one ',' where allowed),
// optional exponent. Nothing else ("inf", "nan", hex) is a number here.
bool hasNumberForm(std::string_view text, bool decimalComma);

// A line split at the separator outside double quotes, each field without its
// blanks and quotes: what the shape decisions look at. A line end inside
// quotes is not looked for; the line is the text up to its line end.
std::vector<std::string_view> splitLine(std::string_view line, char separator);

// The first field splitLine would give, without splitting the rest.
std::string_view firstField(std::string_view line, char separator);

// How many fields splitLine would give, without making them.
std::size_t countFields(std::string_view line, char separator);

// The separator of a file, from its first line that is not blank: the comma
// when the line is four comma fields of the plain form, else the semicolon
// when it holds one, else the tab when tabs stand between fields, else the
// comma.
char decideSeparator(std::string_view line);

// Whether tabs stand between fields of the line, not as blanks beside commas.
bool tabsBetweenFields(std::string_view line);

// A header: four fields, the three number fields all texts that are not
// numbers («Порода;D1 (см);D2 (см);Длина (м)»). The reader also asks that its
// first field be no code of a later line: «Л;?;?;?» is a record gone wrong.
bool isHeader(std::string_view line, char separator);

// For a line that would make a record begin in the middle of it: "6 полей
// вместо 4 — возможно, <cause>", the likeliest cause from its fields.
std::string wrongFieldCount(const std::vector<std::string>& fields, char separator);

// "1 поле", "3 поля", "6 полей".
std::string fieldsCounted(std::size_t count);

}  // namespace deadwood
