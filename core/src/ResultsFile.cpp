#include "deadwood/ResultsFile.h"

#include "ExclusiveFile.h"
#include "deadwood/Failure.h"
#include "deadwood/NumberFormat.h"
#include "deadwood/QuotedText.h"
#include "deadwood/SystemReason.h"

namespace deadwood {
namespace {

constexpr int ZoneWidth = 14;  // print zones start at columns 1, 15, 29, …

std::size_t columns(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

const std::string HeaderItems[4] = {std::string(ResultsHeaderStart) + "  ", "Volum_(m3/ha)  ", "Surface_(m2/ha)",
                                    "Snag_Number"};

}  // namespace

bool beginsAsResultsFile(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && text.substr(start).starts_with(ResultsHeaderStart);
}

std::string ResultsFile::headerLine() { return layoutLine(HeaderItems); }

std::string ResultsFile::layoutLine(const std::string (&items)[4]) {
  std::string line = "   ";  // the spacing item
  std::size_t used = 3;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      // The next zone that leaves at least one blank before the item.
      std::size_t start = 0;  // 0-based column of the zone
      while (start < used + 1) start += ZoneWidth;
      line.append(start - used, ' ');
      used = start;
    }
    line += items[i];
    used += columns(items[i]);
  }
  return line;
}

std::string ResultsFile::numberItem(double value, const std::string& decimalSeparator) {
  std::string text = formatGeneral(value, decimalSeparator);
  return text.starts_with('-') ? text : " " + text;
}

ResultsFile::ResultsFile(std::string path, std::string decimalSeparator, const std::string& dataPath)
    : path_(std::move(path)), decimalSeparator_(std::move(decimalSeparator)) {
  ExclusiveFile::Outcome opened = ExclusiveFile::open(path_, dataPath);
  if (!opened.file) {
    const std::string shown = shownPath(path_);
    switch (opened.refused) {
      case ExclusiveFile::Refused::Link:
        throw Failure("Файл результатов " + shown + " — символическая ссылка; через ссылку программа не пишет");
      case ExclusiveFile::Refused::Protected:
        throw Failure("Файл результатов " + shown + " — это сам файл данных " + shownPath(dataPath));
      case ExclusiveFile::Refused::NotRegular:
        throw Failure("Файл результатов " + shown + " — не обычный файл (устройство или канал)");
      case ExclusiveFile::Refused::Busy:
        throw Failure("Файл результатов " + shown +
                      " уже записывает другая программа; дождитесь, пока она закончит");
      case ExclusiveFile::Refused::CannotOpen:
        break;
    }
    throw Failure("Не удалось создать файл результатов " + shown + ": " + systemReason(opened.error));
  }
  file_ = std::make_unique<ExclusiveFile>(std::move(*opened.file));
  writeLine(HeaderItems);
}

ResultsFile::~ResultsFile() = default;
ResultsFile::ResultsFile(ResultsFile&&) noexcept = default;

void ResultsFile::writeRun(double carbon, double volume, double surface, double pieces) {
  writeLine({numberItem(carbon, decimalSeparator_), numberItem(volume, decimalSeparator_),
             numberItem(surface, decimalSeparator_), numberItem(pieces, decimalSeparator_)});
}

void ResultsFile::writeLine(const std::string (&items)[4]) {
  const std::string line = layoutLine(items) + "\r\n";
  if (!file_->write(line)) {
    const int error = file_->error();
    // A torn line would read as a run of its own: back to the last whole one.
    file_->truncate(length_);
    throw Failure("Ошибка записи в файл результатов " + shownPath(path_) + ": " + systemReason(error));
  }
  length_ += line.size();
}

}  // namespace deadwood
