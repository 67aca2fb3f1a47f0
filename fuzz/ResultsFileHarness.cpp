// The results file under a file-size limit: the fuzzer chooses the limit,
// the separator and the runs' values, so the cut back to the last whole line
// meets every position in a line, the header included.

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Harness.h"
#include "deadwood/Failure.h"
#include "deadwood/ResultsFile.h"

namespace deadwood::fuzz {
namespace {

struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "deadwood-fuzz-results-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// The limit holds only while the file is written: nothing else of the
// process (the fuzzer's own files) may meet it.
class SizeLimit {
 public:
  explicit SizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    const rlimit limit{bytes, saved_.rlim_max};
    if (bytes > saved_.rlim_max || setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
  }
  ~SizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
  SizeLimit(const SizeLimit&) = delete;
  SizeLimit& operator=(const SizeLimit&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace

void resultsFile(std::string_view input) {
  static const Folder folder;
  if (input.size() < 3) return;
  const rlim_t limit = (static_cast<unsigned char>(input[0]) | static_cast<unsigned char>(input[1]) << 8) % 1500;
  const std::string separator = (input[2] & 1) ? "." : ",";
  input.remove_prefix(3);
  std::vector<std::array<double, 4>> runs;
  while (input.size() >= sizeof(double) * 4 && runs.size() < 16) {
    std::array<double, 4>& r = runs.emplace_back();
    std::memcpy(r.data(), input.data(), sizeof(double) * 4);
    input.remove_prefix(sizeof(double) * 4);
  }

  // What the file holds when every line fits, line by line.
  std::vector<std::string> lines{
      ResultsFile::headerLine() + "\r\n"};
  for (const auto& r : runs) {
    const std::string items[4] = {ResultsFile::numberItem(r[0], separator), ResultsFile::numberItem(r[1], separator),
                                  ResultsFile::numberItem(r[2], separator), ResultsFile::numberItem(r[3], separator)};
    lines.push_back(ResultsFile::layoutLine(items) + "\r\n");
  }
  // A line fits when the file with it stays within the limit.
  std::string expected;
  std::size_t fitting = 0;
  while (fitting < lines.size() && expected.size() + lines[fitting].size() <= limit) expected += lines[fitting++];

  const std::string path = (folder.path / "Carbon_f.txt").string();
  std::string failure;
  {
    const SizeLimit sizeLimit(limit);
    try {
      ResultsFile file(path, separator, (folder.path / "f.txt").string());
      for (const auto& r : runs) file.writeRun(r[0], r[1], r[2], r[3]);
    } catch (const Failure& f) {
      failure = f.what();
    }
  }
  std::ifstream in(path, std::ios::binary);
  const std::string written(std::istreambuf_iterator<char>(in), {});

  const std::string sizeFailure = "Ошибка записи в файл результатов " + path + ": превышен допустимый размер файла";
  if (fitting == lines.size() && !failure.empty()) throw Broken("every line fits, yet: " + failure);
  if (fitting < lines.size() && failure != sizeFailure)
    throw Broken("line " + std::to_string(fitting + 1) + " does not fit, yet the failure is \"" + failure + "\"");
  if (written != expected)
    throw Broken("the file holds " + std::to_string(written.size()) + " bytes, its " + std::to_string(fitting) +
                 " whole lines " + std::to_string(expected.size()) + " (limit " + std::to_string(limit) + ")");
}

}  // namespace deadwood::fuzz
