#include "deadwood/detail/TableColumns.h"

#include <array>

namespace deadwood {
namespace {

// Lower case of the ASCII and Cyrillic capitals (А..Я, Ё) of UTF-8 text.
std::string folded(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == ' ' || c == '\t' || c == '_' || c == '-') continue;
    if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0xA0) {  // no-break space
      ++i;
      continue;
    }
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
      continue;
    }
    if (c == 0xD0 && i + 1 < name.size()) {
      const auto d = static_cast<unsigned char>(name[i + 1]);
      ++i;
      if (d >= 0x90 && d <= 0x9F) {  // А..П
        out += '\xD0';
        out += static_cast<char>(d + 0x20);
      } else if (d >= 0xA0 && d <= 0xAF) {  // Р..Я
        out += '\xD1';
        out += static_cast<char>(d - 0x20);
      } else if (d == 0x81) {  // Ё
        out += "\xD1\x91";
      } else {
        out += static_cast<char>(c);
        out += static_cast<char>(d);
      }
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

// The name without a unit in brackets at its end.
std::string_view withoutUnit(std::string_view name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  if (!name.empty() && (name.back() == ')' || name.back() == ']')) {
    const char open = name.back() == ')' ? '(' : '[';
    const auto at = name.rfind(open);
    if (at != std::string_view::npos && at > 0) name = name.substr(0, at);
  }
  return name;
}

struct Name {
  const char* folded;
  Column column;
};

const Name Names[] = {
    {"порода", Column::Code},
    {"код", Column::Code},
    {"кодпороды", Column::Code},
    {"species", Column::Code},
    {"code", Column::Code},
    {"d1", Column::D1},
    {"d2", Column::D2},
    {"длина", Column::Length},
    {"length", Column::Length},
    {"участок", Column::Plot},
    {"площадка", Column::Plot},
    {"plot", Column::Plot},
    {"стадия", Column::Decay},
    {"стадияразложения", Column::Decay},
    {"классразложения", Column::Decay},
    {"decay", Column::Decay},
    {"длинатрансекты", Column::Transect},
    {"transectlength", Column::Transect},
    {"страт", Column::Stratum},
    {"stratum", Column::Stratum},
    {"трансекта", Column::TransectId},
    {"transect", Column::TransectId},
    {"уклон", Column::Slope},
    {"slope", Column::Slope},
};

}  // namespace

std::string foldedName(std::string_view name) { return folded(withoutUnit(name)); }

Column columnNamed(std::string_view name) {
  const std::string f = foldedName(name);
  for (const Name& n : Names)
    if (f == n.folded) return n.column;
  return Column::Other;
}

HeaderReading readHeader(const std::vector<std::string_view>& fields) {
  HeaderReading r;
  TableColumns t;
  t.count = fields.size();
  std::array<std::optional<std::size_t>, static_cast<std::size_t>(Column::Other)> at;
  std::size_t named = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    t.names.emplace_back(fields[i]);
    const Column c = columnNamed(fields[i]);
    if (c == Column::Other) {
      t.ignored.push_back(i);
      continue;
    }
    ++named;
    auto& slot = at[static_cast<std::size_t>(c)];
    if (slot && r.twice.empty()) r.twice = std::string(fields[i]);
    if (!slot) slot = i;
  }
  if (named < 2) return r;
  const char* required[] = {"порода", "D1", "D2", "длина"};
  for (std::size_t c = 0; c < 4; ++c)
    if (!at[c]) r.missing.emplace_back(required[c]);
  if (!r.missing.empty() || !r.twice.empty()) return r;
  t.code = *at[0];
  t.d1 = *at[1];
  t.d2 = *at[2];
  t.length = *at[3];
  t.plot = at[4];
  t.decay = at[5];
  t.transect = at[6];
  t.stratum = at[7];
  t.transectId = at[static_cast<std::size_t>(Column::TransectId)];
  t.slope = at[static_cast<std::size_t>(Column::Slope)];
  r.columns = std::move(t);
  return r;
}

}  // namespace deadwood
