#include "deadwood/frontend/ResultsTable.h"

#include "deadwood/frontend/Layout.h"

namespace deadwood::frontend {

std::string resultsTable(const std::function<std::string(ResultBox)>& textOf, std::string_view lineEnd) {
  std::string table;
  for (const char* name : layout::TabOrder) {
    const ResultBoxEntry* box = findResultBox(name);
    if (!box) continue;
    table += box->caption;
    table += '\t';
    table += textOf(box->box);
    table += lineEnd;
  }
  return table;
}

}  // namespace deadwood::frontend
