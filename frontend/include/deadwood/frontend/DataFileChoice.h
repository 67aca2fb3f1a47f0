#pragma once
// The data file chosen in a file dialog, opened by a double click on «Файл
// данных»: where the dialog starts, what it offers, and what a choice does.

#include <functional>
#include <optional>
#include <string>

namespace deadwood::frontend {

// The dialog's filters in the order offered: a name and its patterns,
// separated by spaces.
struct FileFilter {
  const char* name;
  const char* patterns;
};
inline constexpr FileFilter DataFileFilters[] = {{"Данные", "*.txt *.csv"}, {"Все файлы", "*"}};
inline constexpr const char* DataFileDialogTitle = "Файл данных";

// Asks the user for a file, starting in `folder`: its full path in UTF-8, or
// nothing when the user cancels. A window's file dialog, or a test's stand-in.
using FileChooser = std::function<std::optional<std::string>(const std::string& folder)>;

// Asks `choose`, starting in the data folder; a file chosen goes into «Файл
// данных» as a dropped one does (`take`), a cancel changes nothing.
void chooseDataFile(const FileChooser& choose, const std::string& dataDir,
                    const std::function<void(const std::string& path)>& take);

}  // namespace deadwood::frontend
