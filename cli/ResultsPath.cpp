#include "ResultsPath.h"

#include <filesystem>
#include <fstream>

#include "SameFile.h"
#include "deadwood/DataPaths.h"
#include "deadwood/QuotedText.h"
#include "deadwood/ResultsFile.h"
#include "deadwood/TextDecoding.h"
#include "deadwood/Utf8Path.h"

namespace deadwood::cli {
namespace {

namespace fs = std::filesystem;

// As the data file reader tells a results file given as data.
bool isResultsFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return beginsAsResultsFile(decodeDataText(head));
}

}  // namespace

std::optional<std::string> resultsPathRefusal(const std::vector<std::string>& dataFiles) {
  for (const std::string& file : dataFiles) {
    const std::string results = resultsPath(file);
    const fs::path resultsPath = utf8Path(results);
    // Only an existing file can be lost; a link is never written through
    // (the estimate refuses it), and an earlier results file is ours to replace.
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(resultsPath, ec)) || isResultsFile(resultsPath)) continue;
    const fs::path data = utf8Path(file);
    for (const std::string& other : dataFiles) {
      const fs::path otherPath = utf8Path(other);
      // The data file itself by another name is refused by its estimate.
      if (sameFile(resultsPath, otherPath) && !sameFile(data, otherPath))
        return "--results: файл результатов " + shownPath(results) + " файла данных " + shownPath(file) +
               " — это файл данных " + shownPath(other) +
               " того же вызова; он был бы перезаписан";
    }
  }
  return std::nullopt;
}

}  // namespace deadwood::cli
