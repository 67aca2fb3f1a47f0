#include "deadwood/DeciduousCodes.h"

#include "deadwood/Failure.h"
#include "deadwood/QuotedText.h"

namespace deadwood {

DeciduousCodes parseDeciduousCodes(const std::string& text, const std::string& label) {
  DeciduousCodes codes;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    const std::size_t first = item.find_first_not_of(" \t");
    if (first == std::string::npos)
      throw Failure(label + ": " + quotedForMessage(text) +
                    ": пустой код породы; коды лиственных перечисляются через запятую, например Л,Б,Ос");
    const std::string code = item.substr(first, item.find_last_not_of(" \t") - first + 1);
    if (!isDeciduous(code, codes)) codes.push_back(code);
    if (comma == std::string::npos) return codes;
    from = comma + 1;
  }
}

std::string joinedCodes(const DeciduousCodes& codes) {
  std::string out;
  for (const std::string& code : codes) {
    if (!out.empty()) out += ',';
    out += code;
  }
  return out;
}

}  // namespace deadwood
