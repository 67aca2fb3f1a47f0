#include "Batch.h"

#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "CheckedOutput.h"
#include "FileResult.h"
#include "HeadlessWindow.h"
#include "JsonOutput.h"
#include "ProgressLine.h"
#include "SpeciesReport.h"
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

}  // namespace

int runBatch(const Options& o, const std::string& decimalSeparator, std::FILE* out, std::FILE* err,
             bool progressOnErr) {
  ProgressLine progress(progressOnErr);
  HeadlessWindow window(progress);
  window.setInput(InputBox::Text1, o.length);
  window.setInput(InputBox::Text2, o.conifer);
  window.setInput(InputBox::Text3, o.deciduous);
  window.setInput(InputBox::Text8, o.carbonFraction);
  window.setInput(InputBox::Text5, o.runs);
  window.setCheck(o.results);
  const int runCount = o.parameters.runs;

  std::optional<Study> study;
  try {
    study.emplace(o, out);
  } catch (const std::exception& e) {
    write(err, std::string("deadwood-cli: ") + e.what() + "\n");
    return 1;
  }

  CheckedOutput results(out, err);
  int status = 0;
  bool pictureReady = false;
  const auto refuse = [&](const std::string& file, const std::string& message) {
    progress.clear();
    status = 1;
    if (o.json) results.write(jsonErrorLine(file, message) + "\n");
    write(err, textError(file, message));
  };
  for (std::size_t k = 0; k < o.files.size(); ++k) {
    const std::string& file = o.files[k];
    const bool last = k + 1 == o.files.size();
    const FileLocation where = locate(file);
    window.reset();
    window.setInput(InputBox::Text4, where.name);
    window.setRecordPlot(last && !o.plotPath.empty());
    progress.startFile(k + 1, o.files.size(), file, runCount);

    StartSettings settings;
    settings.dataDir = where.dir;
    settings.decimalSeparator = decimalSeparator;
    settings.seed = o.seed;
    std::optional<FileResult> result;
    std::string error;
    try {
      // As at the program's start: nothing of an earlier file carries over.
      EstimateState state;
      StartReport report = Start(state, window, settings);
      result = fileResult(std::move(report), o.parameters);
      progress.clear();
      if (!study->ownsOut())
        results.write(o.json ? jsonLine(file, *result) + "\n"
                             : textBlock(file, *result, window, decimalSeparator) + "\n");
      if (const std::string warnings = slipWarnings(file, result->species); !warnings.empty()) write(err, warnings);
      pictureReady = last;
    } catch (const ResultsFileAsData&) {
      // Last run's Carbon_*.txt among the data of a folder: passed by, not a failure.
      progress.clear();
      write(err, "deadwood-cli: " + file + ": пропущен: это файл результатов программы, а не данные\n");
      continue;  // not a plot of the study either
    } catch (const std::bad_alloc&) {
      // Start tells its own; this is the output's, in the user's words too.
      result.reset();
      error = "Недостаточно памяти для вывода результатов файла данных " + file;
      refuse(file, error);
    } catch (const std::exception& e) {
      result.reset();
      error = e.what();
      refuse(file, error);
    }
    // Outside the file's try: a table that cannot be written ends the batch.
    try {
      if (result)
        study->add(file, *result);
      else
        study->addFailure(file, error);
    } catch (const std::exception& e) {
      write(err, std::string("deadwood-cli: ") + e.what() + "\n");
      return 1;
    }
  }
  results.write(study->summaryForOut(decimalSeparator));
  try {
    study->finish();
  } catch (const std::exception& e) {
    write(err, std::string("deadwood-cli: ") + e.what() + "\n");
    status = 1;
  }

  if (!o.plotPath.empty()) {
    if (!pictureReady) {
      write(err, "deadwood-cli: рисунок не записан: последний файл данных не обработан\n");
      status = 1;
    } else {
      try {
        writeSvg(o.plotPath, window.picture());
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
