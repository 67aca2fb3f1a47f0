#include "PlotPath.h"

#include <filesystem>
#include <fstream>

#include "SameFile.h"
#include "SvgPlot.h"
#include "deadwood/DataPaths.h"
#include "deadwood/QuotedText.h"
#include "deadwood/Utf8Path.h"

namespace deadwood::cli {
namespace {

namespace fs = std::filesystem;

bool endsInSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".svg";
}

bool isOurPicture(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  std::string head(SvgHead.size(), '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  return in && head == SvgHead;
}

}  // namespace

std::optional<std::string> plotPathRefusal(const std::string& plotPath, const std::vector<std::string>& dataFiles,
                                           bool results) {
  const std::string shown = shownPath(plotPath);
  if (!endsInSvg(plotPath)) return "--plot: имя файла рисунка должно оканчиваться на .svg: " + shown;
  const fs::path picture = utf8Path(plotPath);
  for (const std::string& file : dataFiles) {
    if (file == plotPath || sameFile(picture, utf8Path(file)))
      return "--plot: файл рисунка " + shown + " — один из файлов данных";
    // Written during the run, it would be replaced by the picture at the end.
    if (results && sameFile(picture, utf8Path(resultsPath(file))))
      return "--plot: файл рисунка " + shown + " — файл результатов одного из файлов данных";
  }
  std::error_code ec;
  if (fs::exists(fs::symlink_status(picture, ec)) && !isOurPicture(picture))
    return "--plot: файл " + shown + " уже есть и это не рисунок deadwood-cli; удалите его или выберите другое имя";
  return std::nullopt;
}

}  // namespace deadwood::cli
