#include "TablePath.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "CsvOutput.h"
#include "SameFile.h"
#include "SummaryOutput.h"
#include "deadwood/DataPaths.h"
#include "deadwood/QuotedText.h"
#include "deadwood/Utf8Path.h"

namespace deadwood::cli {
namespace {

namespace fs = std::filesystem;

// Absolute first: of a relative path whose file is not there yet, the
// canonical form would stay relative, and "t.csv" would not meet "./t.csv".
bool sameTable(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  const fs::path pa = fs::absolute(a, ec1), pb = fs::absolute(b, ec2);
  if (ec1 || ec2) return sameFile(a, b);
  return sameFile(pa, pb);
}

bool sameTable(const std::string& a, const std::string& b) { return sameTable(utf8Path(a), utf8Path(b)); }

bool startsAsOurTable(const fs::path& path, bool summary) {
  // The table's head in either style; a study table's in US units too, its
  // columns named longer, and with the coefficients' error columns.
  std::vector<std::string> heads;
  for (const bool comma : {false, true}) {
    const CsvStyle style{comma};
    if (summary) {
      heads.push_back(std::string(csvStart(style)) + summaryCsvHeader(style));
      continue;
    }
    for (const Units units : {Units::Metric, Units::Us})
      for (const bool errors : {false, true})
        heads.push_back(std::string(csvStart(style)) + csvHeader(style, units, errors));
  }
  std::size_t longest = 0;
  for (const std::string& head : heads) longest = std::max(longest, head.size());
  std::ifstream in(path, std::ios::binary);
  std::string start(longest, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return false;
  if (start.empty()) return true;
  for (const std::string& head : heads)
    if (start.starts_with(head)) return true;
  // A table of this program from before its latest columns.
  for (const bool comma : {false, true}) {
    const CsvStyle style{comma};
    for (const std::string& earlier : summary ? earlierSummaryCsvHeaders(style) : earlierCsvHeaders(style))
      if (start.starts_with(std::string(csvStart(style)) + earlier)) return true;
  }
  return false;
}

}  // namespace

bool mayReplace(const std::string& path, bool summary) {
  const fs::path p = utf8Path(path);
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(p, ec);
  // What cannot even be looked at cannot be created either: that refusal
  // comes with its reason when the table is created.
  if (ec || status.type() == fs::file_type::not_found) return true;
  return fs::is_regular_file(status) && startsAsOurTable(p, summary);
}

std::optional<std::string> tablePathRefusal(const char* option, const std::string& path, const Options& o) {
  if (path == "-") return std::nullopt;
  const fs::path table = utf8Path(path);
  const std::string head = std::string(option) + ": файл таблицы " + shownPath(path) + " — ";
  for (const std::string& file : o.files) {
    if (file == path || sameTable(path, file)) return head + "один из файлов данных";
    if (o.results && sameTable(path, resultsPath(file)))
      return head + "файл результатов одного из файлов данных";
  }
  if (!o.plotPath.empty() && (o.plotPath == path || sameTable(path, o.plotPath)))
    return head + "файл рисунка (--plot)";
  const bool summary = std::string_view(option) == "--summary-csv";
  if (summary && o.csvPath && *o.csvPath != "-" && sameTable(path, *o.csvPath))
    return "--csv и --summary-csv: " + shownPath(*o.csvPath) + " и " + shownPath(path) + " — один и тот же файл";
  // Without opening it: a pipe with no reader would hang the open.
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(table, ec);
  if (fs::is_symlink(status)) return head + "символическая ссылка; через ссылку программа не пишет";
  if (!ec && status.type() != fs::file_type::not_found && !fs::is_regular_file(status))
    return head + "не обычный файл";
  if (!mayReplace(path, summary))
    return std::string(option) + ": файл " + shownPath(path) +
           " уже есть и это не таблица deadwood-cli; удалите его или выберите другое имя";
  return std::nullopt;
}

}  // namespace deadwood::cli
