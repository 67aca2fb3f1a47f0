#include "Batch.h"

#include <atomic>
#include <csignal>
#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "CheckedOutput.h"
#include "ConsoleText.h"
#include "deadwood/study/PlotResult.h"
#include "HeadlessWindow.h"
#include "InOrder.h"
#include "Interrupt.h"
#include "JsonOutput.h"
#include "deadwood/DensityUse.h"
#include "deadwood/PlotSeeds.h"
#include "ProgressLine.h"
#include "deadwood/study/EstimatePlot.h"
#include "deadwood/study/FilePlots.h"
#include "TreeCodes.h"
#include "Study.h"
#include "SvgPlot.h"
#include "TextOutput.h"
#include "deadwood/DataFile.h"
#include "deadwood/DataPaths.h"
#include "deadwood/Failure.h"
#include "deadwood/ParamText.h"
#include "deadwood/QuotedText.h"
#include "deadwood/Random.h"
#include "deadwood/Utf8Path.h"
#include "deadwood/deadwood.h"

namespace deadwood::cli {
namespace {

// Standard error: a failure there has nowhere to be told.
void write(std::FILE* stream, std::string_view text) {
  writeText(stream, text);
}

// What one data file gives, for its turn at the outputs: every output of a
// file is formed where the file is estimated, and written in input order.
struct FileOutcome {
  std::string out;  // standard output
  std::string err;  // standard error
  std::optional<study::PlotResult> result;  // none: failed, with error, or passed by
  std::string error;
  bool passedBy = false;  // a results file among the data: neither plot nor failure
  bool interrupted = false;  // stopped in its runs: its results file is short
  bool notStarted = false;   // the batch had stopped before its turn
  std::optional<RecordedPlot> picture;  // its last run, when a picture is wanted
  // A table of plots: each plot's result or error, in the table's order
  // (result and error above are then unused).
  struct PlotPart {
    std::string plot;
    Parameters parameters;  // its own transect length where the table gives one
    bool lengthRead = true;  // false: its own length is not a number
    std::optional<study::PlotResult> result;
    std::string error;
  };
  std::vector<PlotPart> parts;
};

// The record slips of a result on standard error, one line each; the
// parameters' own are told once for the call.
std::string slipLines(const std::string& named, const study::PlotResult& r, std::size_t told) {
  std::string out;
  for (std::size_t i = told; i < r.warnings.size(); ++i)
    out += "deadwood-cli: " + named + ": предупреждение: " + r.warnings[i] + "\n";
  return out;
}

// With --strata every plot lies in a stratum of the table; checked before
// its runs. at: "Файл данных a.txt, строка 3" where the stratum is given.
void checkStratum(const Options& o, const std::string& file, const DataFile::Plot& plot) {
  if (!o.strata) return;
  if (plot.stratum.empty())
    throw Failure("с --strata у каждого участка нужен страт (столбец «Страт» или stratum), а в файле данных " +
                  shownPath(file) + " его нет");
  if (!o.strata->find(plot.stratum))
    throw Failure("Файл данных " + shownPath(file) + ", строка " + std::to_string(plot.stratumLine) + ": страта " +
                  quotedForMessage(plot.stratum) + " нет в таблице стратов " + shownPath(o.strata->path()));
}

// One Start's settings: the parameters read once (the plot's own length in
// them), the data file's folder, the seed of the plot's place.
StartSettings startSettings(const Options& o, const PathParts& where, const Parameters& parameters,
                            const std::string& decimalSeparator, std::uint32_t seed) {
  StartSettings settings;
  settings.parameters = study::forStart(parameters, where.name, o.results);
  settings.dataDir = where.folder;
  settings.decimalSeparator = decimalSeparator;
  settings.seed = seed;
  settings.deciduousCodes = o.parameters.deciduousCodes;
  settings.densities = o.parameters.densities;
  settings.edge = parameters.edge;
  return settings;
}

// Model 2's replicates of a plot: a single file's on every core, otherwise
// one core each, beside the other files.
unsigned replicateJobs(const Options& o) { return o.files.size() == 1 ? o.jobs : 1; }

// A table with a plot column: each plot one Start on a fresh state and
// window, from the plot's own text, seeded by its place in the call (the
// table's first plot at `place`, the next after it); a plot that fails does
// not stop the others.
void estimatePlots(const Options& o, const std::string& file, std::uint64_t place, const PathParts& where,
                   const study::FilePlots& table, std::uint32_t firstSeed, const std::string& decimalSeparator,
                   ProgressLine& progress, bool textToOut, FileOutcome& outcome) {
  const std::vector<DataFile::Plot>& plots = table.plots;
  if (o.results && plots.size() > 1)
    throw Failure("--results: в таблице " + std::to_string(plots.size()) + " участков, а файл результатов " +
                  shownPath(resultsPath(file)) + " у файла данных один; таблицу из нескольких участков считайте без --results");
  for (std::size_t j = 0; j < plots.size(); ++j) {
    const DataFile::Plot& plot = plots[j];
    FileOutcome::PlotPart part;
    part.plot = plot.name;
    const std::string named = shownPath(file) + ": участок " + plot.name;
    part.parameters = o.parameters;
    Parameters& parameters = part.parameters;
    try {
      HeadlessWindow window(progress);
      // Read first, so that a plot that fails for another reason is shown
      // with its own length; a plot's own fault fails it alone.
      study::plotParameters(o.parameters, table, j, shownPath(file), parameters, part.lengthRead);
      checkStratum(o, file, plot);
      window.setRecordPlot(!o.plotPath.empty());
      const StartSettings settings =
          startSettings(o, where, parameters, decimalSeparator, seedOfPlace(firstSeed, place + j));
      study::PlotResult r = study::estimatePlot(table, j, parameters, settings, window, replicateJobs(o));
      if (textToOut)
        outcome.out += o.json ? jsonLine(file, r) + "\n" : textBlock(file, r, window, decimalSeparator) + "\n";
      outcome.err += slipWarnings(file + ": участок " + plot.name, r.species, o.parameters.deciduousCodes);
      outcome.err += slipLines(named, r, o.parameters.warnings.size());
      if (r.nothingCrossed) outcome.err += "deadwood-cli: " + named + ": пересечений нет, запас 0\n";
      outcome.picture.reset();
      if (window.drawsPlot()) outcome.picture = window.picture();
      part.result = std::move(r);
    } catch (const Interrupted&) {
      throw;
    } catch (const std::exception& e) {
      part.error = plot.name.empty() ? std::string(e.what()) : "участок " + plot.name + ": " + e.what();
      if (textToOut && o.json) outcome.out += jsonPlotErrorLine(file, plot.name, e.what()) + "\n";
      outcome.err += textError(file, part.error);
      outcome.picture.reset();
    }
    outcome.parts.push_back(std::move(part));
  }
}

// One data file, start to end, on a fresh state and window of its own; its
// first plot at `place` in the call. Reads only the options; writes only the
// file's own results file. Starts nothing once the batch is stopping.
FileOutcome estimateFile(const Options& o, std::size_t k, std::uint64_t place, std::uint32_t firstSeed,
                         const std::string& decimalSeparator, ProgressLine& progress, bool textToOut,
                         const std::atomic<bool>& stopping) {
  if (stopping.load() || interruptSignal() != 0) {
    FileOutcome skipped;
    skipped.notStarted = true;
    return skipped;
  }
  const std::string& file = o.files[k];
  // "plots/a.txt" is the data directory "plots/" and the file name "a.txt", so
  // dataDir + name is the path exactly as given.
  const PathParts where = splitPath(file);
  HeadlessWindow window(progress);
  // Which file is the last one estimated shows only as they come: a results
  // file among the data is passed by. Each keeps its last run.
  window.setRecordPlot(!o.plotPath.empty());
  progress.startFile(k + 1, o.files.size(), file, o.parameters.runs);

  FileOutcome outcome;
  const auto refuse = [&](const std::string& message) {
    outcome.result.reset();
    outcome.error = message;
    outcome.out = o.json ? jsonErrorLine(file, message) + "\n" : std::string();
    outcome.err = textError(file, message);
  };
  try {
    // A table of no rows is a file of no records, a plot of zeros, as Start reads it.
    const study::FilePlots plots = study::filePlots(where.folder, where.name);
    if (plots.table) {
      estimatePlots(o, file, place, where, plots, firstSeed, decimalSeparator, progress, textToOut, outcome);
      return outcome;
    }
    checkStratum(o, file, plots.plots.front());
    Parameters parameters;
    bool lengthRead = false;
    study::plotParameters(o.parameters, plots, 0, shownPath(file), parameters, lengthRead);
    const StartSettings settings =
        startSettings(o, where, parameters, decimalSeparator, seedOfPlace(firstSeed, place));
    outcome.result = study::estimatePlot(plots, 0, parameters, settings, window, replicateJobs(o));
    if (textToOut)
      outcome.out = o.json ? jsonLine(file, *outcome.result) + "\n"
                           : textBlock(file, *outcome.result, window, decimalSeparator) + "\n";
    outcome.err = slipWarnings(file, outcome.result->species, o.parameters.deciduousCodes);
    outcome.err += slipLines(shownPath(file), *outcome.result, o.parameters.warnings.size());
    if (outcome.result->nothingCrossed) outcome.err += textError(file, "пересечений нет, запас 0");
    if (window.drawsPlot()) outcome.picture = window.picture();
  } catch (const Interrupted&) {
    outcome = FileOutcome{};
    outcome.interrupted = true;
  } catch (const ResultsFileAsData&) {
    // Last run's Carbon_*.txt among the data of a folder: passed by, not a failure.
    outcome = FileOutcome{};
    outcome.passedBy = true;
    outcome.err = textError(file, "пропущен: это файл результатов программы, а не данные");
  } catch (const std::bad_alloc&) {
    // Start tells its own; this is the output's, in the user's words too.
    refuse("Недостаточно памяти для вывода результатов файла данных " + shownPath(file));
  } catch (const std::exception& e) {
    refuse(e.what());
  }
  return outcome;
}

// Where each file's first plot stands among the plots of the call. Counted
// before any file runs: the files are estimated side by side, and a file's
// seed must not wait for the tables before it. Stops counting at an interrupt
// (no later file starts then).
std::vector<std::uint64_t> firstPlaces(const Options& o) {
  std::vector<std::uint64_t> places;
  places.reserve(o.files.size());
  std::uint64_t next = 0;
  for (const std::string& file : o.files) {
    places.push_back(next);
    if (interruptSignal() != 0) continue;
    const PathParts where = splitPath(file);
    next += placesOf(where.folder, where.name);
  }
  return places;
}

// A path as the file system names it, so two spellings of one file meet.
// Absolute first: of a relative path whose file is not there yet, the
// canonical form would stay relative.
std::string sameFileKey(const std::string& path) {
  std::error_code ec;
  // UTF-8 both ways: on Windows a narrow path is in the ANSI code page, where
  // two Cyrillic names can come out as the same question marks.
  const std::filesystem::path absolute = std::filesystem::absolute(utf8Path(path), ec).lexically_normal();
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
  const std::u8string key = (ec ? absolute : canonical).u8string();
  return std::string(key.begin(), key.end());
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
    const Touch mine[] = {{k, false}, {k, true}};
    const std::string paths[] = {sameFileKey(o.files[k]), sameFileKey(resultsPath(o.files[k]))};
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

// What became of the data files delivered so far, for the report of a batch
// that stops before its end.
struct BatchTally {
  std::vector<std::string> estimated;       // to the end
  std::vector<std::string> interrupted;     // stopped in their runs
  std::size_t failed = 0, passedBy = 0;

  void count(const std::string& file, const FileOutcome& outcome) {
    if (outcome.notStarted) return;
    if (outcome.interrupted)
      interrupted.push_back(file);
    else if (outcome.passedBy)
      ++passedBy;
    else if (!outcome.result && outcome.parts.empty())
      ++failed;
    else
      estimated.push_back(file);
  }
};

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + shownPath(name);
  return text;
}

// What a batch stopped early leaves: how many files ran, which results files
// are whole, which are cut short, how many files never ran. For an interrupt
// and a table that cannot be written alike.
std::string stoppedReport(const std::string& why, const BatchTally& t, const Options& o) {
  std::string r = "deadwood-cli: " + why + "\n";
  r += "deadwood-cli: рассчитано полностью файлов данных: " + std::to_string(t.estimated.size()) + " из " +
       std::to_string(o.files.size()) + (t.estimated.empty() ? "" : ": " + joined(t.estimated));
  if (t.failed > 0) r += "; с ошибкой: " + std::to_string(t.failed);
  if (t.passedBy > 0) r += "; пропущено файлов результатов: " + std::to_string(t.passedBy);
  r += "\n";
  if (!o.results) {
    r += "deadwood-cli: файлы результатов не записывались (без --results)\n";
    if (!t.interrupted.empty()) r += "deadwood-cli: остановлены, не досчитав: " + joined(t.interrupted) + "\n";
  } else {
    std::vector<std::string> written, cut;
    for (const std::string& file : t.estimated) written.push_back(resultsPath(file));
    for (const std::string& file : t.interrupted) cut.push_back(resultsPath(file));
    r += written.empty() ? "deadwood-cli: ни один файл результатов не записан полностью\n"
                         : "deadwood-cli: файлы результатов записаны полностью: " + joined(written) + "\n";
    if (!cut.empty())
      r += "deadwood-cli: файлы результатов не дописаны, в них меньше прогонов, чем задано: " + joined(cut) + "\n";
  }
  const std::size_t ran = t.estimated.size() + t.interrupted.size() + t.failed + t.passedBy;
  if (ran < o.files.size())
    r += "deadwood-cli: не обработано файлов данных: " + std::to_string(o.files.size() - ran) + "\n";
  return r;
}

// After an interrupt the tables and the picture stay as they were.
std::string leftAsTheyWere(const Options& o) {
  std::vector<std::string> tables;
  for (const auto& path : {o.csvPath, o.summaryCsvPath})
    if (path && *path != "-") tables.push_back(*path);
  std::string r;
  if (!tables.empty()) r += "deadwood-cli: таблицы не заменены, в них прежнее содержимое: " + joined(tables) + "\n";
  if (!o.plotPath.empty()) r += "deadwood-cli: рисунок " + shownPath(o.plotPath) + " не записан\n";
  return r;
}

std::string interruptCause(int signal) {
  return std::string("прервано (") + (signal == SIGINT ? "SIGINT, Ctrl-C" : "SIGTERM") +
         "): начатые файлы данных остановлены, новые не начаты";
}

// Where the system gave fewer threads than asked for: told, not a fault.
void tellFewerThreads(std::FILE* err, std::size_t started, std::size_t wanted) {
  write(err, "deadwood-cli: система дала запустить не все потоки для файлов данных (" + std::to_string(started) +
                 " из " + std::to_string(wanted) + "): файлы считаются " +
                 (started <= 1 ? std::string("по одному") : "по " + std::to_string(started) + " одновременно") +
                 "; результаты от этого не меняются\n");
}

// The outcomes as they come in input order: each written to the outputs,
// counted, and added to the study's tables.
class Delivery {
 public:
  Delivery(const Options& o, std::FILE* err, CheckedOutput& results, Study& study, std::atomic<bool>& stopping)
      : o_(o), err_(err), results_(results), study_(study), stopping_(stopping) {}

  void deliver(std::size_t k, FileOutcome&& outcome) {
    tally.count(o_.files[k], outcome);
    if (outcome.notStarted || outcome.interrupted) return;  // told in the report at the end
    if (!outcome.out.empty()) results_.write(outcome.out);
    if (!outcome.err.empty()) write(err_, outcome.err);
    if (outcome.passedBy) return;  // not a plot of the study either
    for (const FileOutcome::PlotPart& part : outcome.parts)
      if (!part.result) status = 1;
    if (!outcome.result && outcome.parts.empty()) status = 1;
    for (const FileOutcome::PlotPart& part : outcome.parts)
      if (part.result) densityUse.add(*part.result);
    if (outcome.result) densityUse.add(*outcome.result);
    // The picture is of the last file estimated; none when it failed.
    picture = std::move(outcome.picture);
    if (tableFailed) return;
    try {
      addToStudy(o_.files[k], outcome);
    } catch (const std::exception& e) {
      write(err_, std::string("deadwood-cli: ") + e.what() + "\n");
      tableFailed = true;
      stopping_ = true;
    }
  }

  BatchTally tally;
  DensityUse densityUse;
  std::optional<RecordedPlot> picture;
  // A table that cannot be written stops the batch: the files under way run
  // to their end, no new one starts.
  bool tableFailed = false;
  int status = 0;

 private:
  void addToStudy(const std::string& file, const FileOutcome& outcome) {
    study_.addFile();
    if (!outcome.parts.empty()) {
      for (const FileOutcome::PlotPart& part : outcome.parts) {
        if (part.result)
          study_.add(file, *part.result);
        else
          study_.addFailure(file, part.plot, part.parameters, part.lengthRead, part.error);
      }
    } else if (outcome.result) {
      study_.add(file, *outcome.result);
    } else {
      study_.addFailure(file, outcome.error);
    }
  }

  const Options& o_;
  std::FILE* err_;
  CheckedOutput& results_;
  Study& study_;
  std::atomic<bool>& stopping_;
};

// The summary and the tables once every file is in; the files' own outputs
// stand whatever becomes of these. Returns 1 when either failed.
int writeSummaryAndTables(const Options& o, Study& study, const Delivery& d, CheckedOutput& results,
                          const std::string& decimalSeparator, std::FILE* err) {
  int status = 0;
  for (const std::string& w : d.densityUse.warnings(o.parameters.densities))
    write(err, "deadwood-cli: предупреждение: " + w + "\n");
  std::string summaryError;
  try {
    results.write(study.summaryForOut(decimalSeparator));
  } catch (const Failure& e) {
    // The files' own outputs stand; the summary cannot be made of them.
    summaryError = e.what();
    write(err, "deadwood-cli: " + summaryError + "\n");
    status = 1;
  }
  try {
    study.finish();
  } catch (const std::exception& e) {
    if (e.what() != summaryError) write(err, std::string("deadwood-cli: ") + e.what() + "\n");
    status = 1;
  }
  return status;
}

// The last file's last run as --plot's picture. Returns 1 when it could not be written.
int writePicture(const Options& o, const std::optional<RecordedPlot>& picture, std::FILE* err) {
  if (!picture) {
    write(err, "deadwood-cli: рисунок не записан: последний файл данных не обработан\n");
    return 1;
  }
  try {
    writeSvg(o.plotPath, *picture);
  } catch (const std::bad_alloc&) {
    write(err, "deadwood-cli: рисунок не записан: недостаточно памяти для рисунка файла данных " +
                   shownPath(o.files.back()) + "\n");
    return 1;
  } catch (const std::exception& e) {
    write(err, std::string("deadwood-cli: ") + e.what() + "\n");
    return 1;
  }
  return 0;
}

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
  // Taken once: every file of the call has a seed of its own from it.
  const std::uint32_t firstSeed = o.seed ? *o.seed : seedFromTimeOfDay();
  const std::vector<std::uint64_t> places = firstPlaces(o);

  CheckedOutput results(out, err);
  for (const std::string& w : o.parameters.warnings) write(err, "deadwood-cli: предупреждение: " + w + "\n");
  std::atomic<bool> stopping{false};
  Delivery delivery(o, err, results, *study, stopping);
  ThreadStart threads;
  threads.fewer = [&](std::size_t started, std::size_t wanted) { tellFewerThreads(err, started, wanted); };
  runInOrder<FileOutcome>(
      o.files.size(), jobs, 4 * std::size_t{jobs}, fileOrderConstraints(o),
      [&](std::size_t k) {
        return estimateFile(o, k, places[k], firstSeed, decimalSeparator, oneAtATime ? progress : quiet, textToOut,
                            stopping);
      },
      [&](std::size_t k, FileOutcome&& outcome) {
        progress.clear();
        delivery.deliver(k, std::move(outcome));
      },
      [&](std::size_t finished) {
        if (!oneAtATime) progress.files(finished, o.files.size());
      },
      threads);
  progress.clear();
  // Neither the summary nor the tables nor the picture: the old ones stay.
  if (const int signal = interruptSignal()) {
    write(err, stoppedReport(interruptCause(signal), delivery.tally, o) + leftAsTheyWere(o));
    return 128 + signal;
  }
  if (delivery.tableFailed) {
    write(err, stoppedReport("расчёт остановлен: таблицу записать не удалось", delivery.tally, o));
    return 1;
  }
  int status = delivery.status;
  if (writeSummaryAndTables(o, *study, delivery, results, decimalSeparator, err) != 0) status = 1;
  if (!o.plotPath.empty() && writePicture(o, delivery.picture, err) != 0) status = 1;
  if (results.failed()) status = 1;
  return status;
}

}  // namespace deadwood::cli
