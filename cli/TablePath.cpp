#include "TablePath.h"

#include "SameFile.h"
#include "deadwood/Utf8Path.h"

namespace deadwood::cli {

std::optional<std::string> tablePathRefusal(const char* option, const std::string& path, const Options& o) {
  namespace fs = std::filesystem;
  if (path == "-") return std::nullopt;
  const fs::path table = utf8Path(path);
  const std::string head = std::string(option) + ": файл таблицы " + path + " — ";
  for (const std::string& file : o.files) {
    if (file == path || sameFile(table, utf8Path(file))) return head + "один из файлов данных";
    const fs::path data = utf8Path(file);
    if (o.results && sameFile(table, data.parent_path() / ("Carbon_" + data.filename().string())))
      return head + "файл результатов одного из файлов данных";
  }
  if (!o.plotPath.empty() && (o.plotPath == path || sameFile(table, utf8Path(o.plotPath))))
    return head + "файл рисунка (--plot)";
  return std::nullopt;
}

}  // namespace deadwood::cli
