#include "Batch.h"

#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "CheckedOutput.h"
#include "FileResult.h"
#include "HeadlessWindow.h"
#include "InOrder.h"
#include "JsonOutput.h"
#include "ProgressLine.h"
#include "TreeCodes.h"
#include "Study.h"
#include "SvgPlot.h"
#include "TextOutput.h"
#include "deadwood/DataFile.h"
#include "deadwood/ParamText.h"
#include "deadwood/deadwood.h"

namespace deadwood::cli {
namespace {

// "plots/a.txt" is the data directory "plots/" and the file name "a.txt", so
// dataDir + name is the path exactly as given.
struct FileLocation {
  std::string dir;
  std::string name;
};

FileLocation locate(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Standard error: a failure there has nowhere to be told.
void write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// What one data file gives, for its turn at the outputs: every output of a
// file is formed where the file is estimated, and written in input order.
struct FileOutcome {
  std::string out;  // standard output
  std::string err;  // standard error
  std::optional<FileResult> result;  // none: failed, with error, or passed by
  std::string error;
  bool passedBy = false;  // a results file among the data: neither plot nor failure
  std::optional<RecordedPlot> picture;  // the last file's, when one is wanted
};

// The parameter boxes and the check, as every file's window has them.
void setParameters(HeadlessWindow& window, const Options& o) {
  window.setInput(InputBox::Text1, o.length);
  window.setInput(InputBox::Text2, o.conifer);
  window.setInput(InputBox::Text3, o.deciduous);
  window.setInput(InputBox::Text8, o.carbonFraction);
  window.setInput(InputBox::Text5, o.runs);
  window.setCheck(o.results);
}

// One data file, start to end, on a fresh state and window of its own.
// Reads only the options; writes only the file's own results file.
FileOutcome estimateFile(const Options& o, std::size_t k, const std::string& decimalSeparator,
                         ProgressLine& progress, bool textToOut) {
  const std::string& file = o.files[k];
  const bool last = k + 1 == o.files.size();
  const FileLocation where = locate(file);
  HeadlessWindow window(progress);
  setParameters(window, o);
  window.setInput(InputBox::Text4, where.name);
  window.setRecordPlot(last && !o.plotPath.empty());
  progress.startFile(k + 1, o.files.size(), file, o.parameters.runs);

  StartSettings settings;
  settings.dataDir = where.dir;
  settings.decimalSeparator = decimalSeparator;
  settings.seed = o.seed;
  FileOutcome outcome;
  const auto refuse = [&](const std::string& message) {
    outcome.result.reset();
    outcome.error = message;
    outcome.out = o.json ? jsonErrorLine(file, message) + "\n" : std::string();
    outcome.err = textError(file, message);
  };
  try {
    // As at the program's start: nothing of an earlier file carries over.
    EstimateState state;
    StartReport report = Start(state, window, settings);
    outcome.result = fileResult(std::move(report), o.parameters);
    if (textToOut)
      outcome.out = o.json ? jsonLine(file, *outcome.result) + "\n"
                           : textBlock(file, *outcome.result, window, decimalSeparator) + "\n";
    outcome.err = slipWarnings(file, outcome.result->species);
    if (window.drawsPlot()) outcome.picture = window.picture();
  } catch (const ResultsFileAsData&) {
    // Last run's Carbon_*.txt among the data of a folder: passed by, not a failure.
    outcome = FileOutcome{};
    outcome.passedBy = true;
    outcome.err = "deadwood-cli: " + file + ": пропущен: это файл результатов программы, а не данные\n";
  } catch (const std::bad_alloc&) {
    // Start tells its own; this is the output's, in the user's words too.
    refuse("Недостаточно памяти для вывода результатов файла данных " + file);
  } catch (const std::exception& e) {
    refuse(e.what());
  }
  return outcome;
}

// A path as the file system names it, so two spellings of one file meet.
// Absolute first: of a relative path whose file is not there yet, the
// canonical form would stay relative.
std::string sameFileKey(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
  return ec ? absolute.string() : canonical.string();
}

// The earlier files each file must wait for: one that writes a file (its
// results file) another reads or writes, or reads one another writes, keeps
// the order of the two as in a run file after file.
std::vector<std::vector<std::size_t>> fileOrderConstraints(const Options& o) {
  if (!o.results) return {};  // reading only: nothing to order
  std::vector<std::vector<std::size_t>> waitFor(o.files.size());
  struct Touch {
    std::size_t file;
    bool writes;
  };
  std::map<std::string, std::vector<Touch>> touches;
  for (std::size_t k = 0; k < o.files.size(); ++k) {
    const FileLocation where = locate(o.files[k]);
    const Touch mine[] = {{k, false}, {k, true}};
    const std::string paths[] = {sameFileKey(o.files[k]), sameFileKey(where.dir + "Carbon_" + where.name)};
    for (int i = 0; i < 2; ++i) {
      auto& earlier = touches[paths[i]];
      // A results file that is the data file by a link is refused by Start,
      // not waited for.
      for (const Touch& t : earlier)
        if (t.file != k && (t.writes || mine[i].writes)) waitFor[k].push_back(t.file);
      earlier.push_back(mine[i]);
    }
  }
  return waitFor;
}

// A table that cannot be written ends the batch.
struct TableFailed {};

}  // namespace

unsigned defaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

int runBatch(const Options& o, const std::string& decimalSeparator, std::FILE* out, std::FILE* err,
             bool progressOnErr) {
  ProgressLine progress(progressOnErr);
  const unsigned jobs = o.jobs > 0 ? o.jobs : defaultJobs();
  // Threads have no progress line of their own; the line counts finished files.
  const bool oneAtATime = jobs <= 1 || o.files.size() <= 1;
  ProgressLine quiet(false);

  std::optional<Study> study;
  try {
    study.emplace(o, out);
  } catch (const std::exception& e) {
    write(err, std::string("deadwood-cli: ") + e.what() + "\n");
    return 1;
  }
  const bool textToOut = !study->ownsOut();

  CheckedOutput results(out, err);
  int status = 0;
  std::optional<RecordedPlot> picture;
  try {
    runInOrder<FileOutcome>(
        o.files.size(), jobs, 4 * std::size_t{jobs}, fileOrderConstraints(o),
        [&](std::size_t k) {
          return estimateFile(o, k, decimalSeparator, oneAtATime ? progress : quiet, textToOut);
        },
        [&](std::size_t k, FileOutcome&& outcome) {
          progress.clear();
          if (!outcome.out.empty()) results.write(outcome.out);
          if (!outcome.err.empty()) write(err, outcome.err);
          if (outcome.passedBy) return;  // not a plot of the study either
          if (!outcome.result) status = 1;
          if (outcome.picture) picture = std::move(outcome.picture);
          try {
            if (outcome.result)
              study->add(o.files[k], *outcome.result);
            else
              study->addFailure(o.files[k], outcome.error);
          } catch (const std::exception& e) {
            write(err, std::string("deadwood-cli: ") + e.what() + "\n");
            throw TableFailed{};
          }
        },
        [&](std::size_t finished) {
          if (!oneAtATime) progress.files(finished, o.files.size());
        });
  } catch (const TableFailed&) {
    return 1;
  }
  results.write(study->summaryForOut(decimalSeparator));
  try {
    study->finish();
  } catch (const std::exception& e) {
    write(err, std::string("deadwood-cli: ") + e.what() + "\n");
    status = 1;
  }

  if (!o.plotPath.empty()) {
    if (!picture) {
      write(err, "deadwood-cli: рисунок не записан: последний файл данных не обработан\n");
      status = 1;
    } else {
      try {
        writeSvg(o.plotPath, *picture);
      } catch (const std::bad_alloc&) {
        write(err, "deadwood-cli: рисунок не записан: недостаточно памяти для рисунка файла данных " +
                       o.files.back() + "\n");
        status = 1;
      } catch (const std::exception& e) {
        write(err, std::string("deadwood-cli: ") + e.what() + "\n");
        status = 1;
      }
    }
  }
  if (results.failed()) status = 1;
  return status;
}

}  // namespace deadwood::cli
