#pragma once
// "file k of n, run i of N" on standard error, rewritten in place (with
// several files at a time, "k of n files finished"). Only on a
// terminal: in a pipe or a log it would be noise. Rewritten at most ten times
// a second, so thousands of short runs do not wait for the terminal.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace deadwood::cli {

class ProgressLine {
 public:
  explicit ProgressLine(bool enabled) : enabled_(enabled) {}
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // A run count of 0 or less (not yet known or not valid) is not shown.
  void startFile(std::size_t index, std::size_t count, std::string_view name, int runCount);
  void run(std::string_view runText);
  // With files estimated side by side: how many are finished.
  void files(std::size_t finished, std::size_t count);
  // Wipes the line, so that output written next starts on a clean line.
  void clear();

 private:
  void show();

  bool enabled_;
  bool shown_ = false;
  bool fileShown_ = false;  // this file's line written at least once
  std::chrono::steady_clock::time_point lastWrite_;
  std::string prefix_;  // "Файл k из n (name), прогон "
  std::string suffix_;  // " из N"
  std::string line_;
};

}  // namespace deadwood::cli
