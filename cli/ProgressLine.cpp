#include "ProgressLine.h"

#include <cstdio>

#include "ConsoleText.h"

namespace deadwood::cli {
namespace {
// Carriage return, then erase to the end of the line.
constexpr std::string_view Wipe = "\r\033[K";
}  // namespace

void ProgressLine::startFile(std::size_t index, std::size_t count, std::string_view name, int runCount) {
  if (!enabled_) return;
  prefix_ = "Файл " + std::to_string(index) + " из " + std::to_string(count) + " (" + std::string(name) +
            "), прогон ";
  suffix_ = runCount > 0 ? " из " + std::to_string(runCount) : std::string();
  fileShown_ = false;
}

void ProgressLine::run(std::string_view runText) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (fileShown_ && now - lastWrite_ < std::chrono::milliseconds(100)) return;
  fileShown_ = true;
  lastWrite_ = now;
  line_.assign(Wipe);
  line_ += prefix_;
  line_ += runText;
  line_ += suffix_;
  show();
}

void ProgressLine::files(std::size_t finished, std::size_t count) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // The last count always shows, until the output clears it.
  if (finished < count && now - lastWrite_ < std::chrono::milliseconds(100)) return;
  lastWrite_ = now;
  line_.assign(Wipe);
  line_ += "Обработано файлов: " + std::to_string(finished) + " из " + std::to_string(count);
  show();
}

void ProgressLine::show() {
  writeText(stderr, line_);
  shown_ = true;
}

void ProgressLine::clear() {
  if (!shown_) return;
  writeText(stderr, Wipe);
  shown_ = false;
}

}  // namespace deadwood::cli
