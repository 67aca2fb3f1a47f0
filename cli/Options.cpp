#include "Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

#include "PlotPath.h"
#include "ResultsPath.h"
#include "TablePath.h"
#include "Wildcards.h"
#include "deadwood/Failure.h"
#include "deadwood/QuotedText.h"

namespace deadwood::cli {
namespace {

// CLI11 pads by bytes, so the metavariables stay Latin (TEXT, N) to keep the
// help's columns straight; the rest is Russian.

// CLI11 explains in English; the user reads Russian. The offending item is the
// part of the library's message after its first ": ".
std::string tail(const std::string& message) {
  const auto colon = message.find(": ");
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

std::string head(const std::string& message) {
  const auto colon = message.find(':');
  return colon == std::string::npos ? message : message.substr(0, colon);
}

// A file name beginning with '-' is taken for an option; after "--" it is a name.
std::string dashedNameHint(const std::vector<std::string>& unplaced) {
  for (const std::string& text : unplaced)
    if (text.size() > 1 && text[0] == '-' && text[1] != '-')
      return "; файл с именем на «-» задайте после «--»: deadwood-cli -- " + shownForMessage(text);
  return "";
}

std::string usageMessage(const CLI::ParseError& e, const std::vector<std::string>& unplaced) {
  const std::string what = e.what();
  if (dynamic_cast<const CLI::RequiredError*>(&e)) {
    for (const std::string& text : unplaced)
      if (text.starts_with('-'))
        return "не задан ни один файл данных: " + quotedForMessage(text) + " принят за параметр, а такого параметра нет" +
               dashedNameHint(unplaced);
    return "не задан ни один файл данных";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    if (unplaced.empty()) return "лишние или неизвестные аргументы: " + shownForMessage(tail(what));
    std::string shown;
    for (const std::string& text : unplaced) shown += (shown.empty() ? "" : " ") + shownForMessage(text);
    return "лишние или неизвестные аргументы: " + shown + dashedNameHint(unplaced);
  }
  if (dynamic_cast<const CLI::ValidationError*>(&e)) return what;  // our validators speak Russian
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    if (what.find("missing") != std::string::npos) return "у параметра " + head(what) + " нет значения";
    return "параметр " + head(what) + " задан больше одного раза";
  }
  return "ошибка в командной строке: " + what;
}

void russianLabels(CLI::App& app) {
  auto formatter = app.get_formatter();
  formatter->label("Usage", "Использование");
  formatter->label("OPTIONS", "ПАРАМЕТРЫ");
  formatter->label("Positionals", "Аргументы");
  formatter->label("REQUIRED", "");  // DATAFILE... says it; a Cyrillic word would skew the column
  formatter->column_width(34);
}

// Combinations that would mix two outputs on one stream or do nothing.
// Empty when the options go together.
std::string conflict(const Options& o) {
  const bool csvOut = o.csvPath == "-", summaryCsvOut = o.summaryCsvPath == "-";
  if (csvOut && summaryCsvOut) return "--csv и --summary-csv: в стандартный вывод можно направить только одну таблицу";
  if ((csvOut || summaryCsvOut) && o.json)
    return std::string(csvOut ? "--csv" : "--summary-csv") + " - и --json: оба пишут в стандартный вывод";
  if (csvOut && o.summary && !o.summaryCsvPath)
    return "--summary при --csv -: сводку некуда записать, задайте ей файл: --summary-csv FILE";
  if (o.csvPath && o.summaryCsvPath && *o.csvPath == *o.summaryCsvPath && !csvOut)
    return "--csv и --summary-csv: задан один и тот же файл " + quotedForMessage(*o.csvPath);
  if (o.decimalComma && !o.csvPath && !o.summaryCsvPath)
    return "--decimal-comma действует только на таблицы: задайте --csv FILE или --summary-csv FILE";
  return "";
}

}  // namespace

std::optional<std::uint32_t> parseSeed(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parsePositive(const std::string& text) {
  std::string t = text;
  for (char& c : t)
    if (c == ',') c = '.';
  // An exponent too (1e-9, 2,5E3), as a script may write the number; not
  // inf or nan, nor a sign before the number.
  if (t.empty() || t.find_first_not_of("0123456789.eE+-") != std::string::npos || t[0] == '+' || t[0] == '-')
    return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc{} || end != t.data() + t.size() || !(value > 0) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<unsigned> parseJobs(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < 1 || value > MaxJobs) return std::nullopt;
  return value;
}

ParseOutcome parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Оценка запаса валежа по данным учёта на трансекте, без окна: каждый файл данных "
               "обрабатывается так же, как кнопкой «Старт».",
               "deadwood-cli"};
  russianLabels(app);
  app.option_defaults()->group("Параметры");
  app.set_help_flag("-h,--help", "показать эту справку и выйти");
  app.set_version_flag("--version", std::string("deadwood-cli ") + DEADWOOD_VERSION, "показать версию и выйти");

  Options o;
  std::string seedText, csvText, summaryCsvText;
  app.add_option("-L,--length", o.length, "длина трансекты, м (поле «Длина трансекты»)")
      ->type_name("TEXT")
      ->capture_default_str();
  app.add_option("--conifer", o.conifer, "коэффициент пересчета объема в массу, хвойные")
      ->type_name("TEXT")
      ->capture_default_str();
  app.add_option("--deciduous", o.deciduous, "коэффициент пересчета объема в массу, лиственные")
      ->type_name("TEXT")
      ->capture_default_str();
  app.add_option("--carbon-fraction", o.carbonFraction, "коэффициент пересчета массы древесины в массу углерода")
      ->type_name("TEXT")
      ->capture_default_str();
  app.add_option("--deciduous-codes", o.deciduousCodes,
                 "коды пород лиственных через запятую (по умолчанию Л; например Б,Ос); все прочие коды хвойные")
      ->type_name("TEXT");
  app.add_option("--densities", o.densitiesPath,
                 "таблица плотностей по породам и стадиям разложения (Код;Стадия;Плотность)")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](std::string& text) { return text.empty() ? std::string("не задано имя файла") : std::string(); }, "",
          "densities"));
  app.add_option("-n,--runs", o.runs, "количество прогонов модели 2")->type_name("TEXT")->capture_default_str();
  app.add_option("--seed", seedText, "начальное число генератора первого участка, 0..4294967295 (у каждого следующего своё, "
                 "выведенное из него; без него: от времени суток)")
      ->type_name("N")
      ->check(CLI::Validator(
          [](std::string& text) {
            return parseSeed(text) ? std::string()
                                   : quotedForMessage(text) + " не является целым числом от 0 до 4294967295";
          },
          "", "seed"));
  app.add_flag("--results", o.results, "записать файл результатов Carbon_<имя файла> рядом с каждым файлом данных");
  app.add_flag("--json", o.json, "по одному объекту JSON на файл данных, по строке на объект");
  app.add_option("--plot", o.plotPath, "нарисовать последний прогон последнего файла в SVG")
      ->type_name("FILE.svg")
      ->check(CLI::Validator(
          [](std::string& text) { return text.empty() ? std::string("не задано имя файла") : std::string(); }, "",
          "plot"));
  app.add_option("--csv", csvText, "таблица: строка заголовка и по строке на файл данных (\"-\": стандартный вывод)")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](std::string& text) { return text.empty() ? std::string("не задано имя файла") : std::string(); }, "",
          "csv"));
  app.add_flag("--summary", o.summary, "сводка по обработанным участкам: среднее, ст. отклонение, ст. ошибка, 95% ДИ");
  app.add_option("--summary-csv", summaryCsvText, "сводка таблицей, по строке на показатель (\"-\": стандартный вывод)")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](std::string& text) { return text.empty() ? std::string("не задано имя файла") : std::string(); }, "",
          "summary-csv"));
  app.add_flag("--decimal-comma", o.decimalComma,
               "таблицы с ';' между полями и ',' в числах, UTF-8 с BOM (для русской версии электронных таблиц)");
  std::string standAreaText, planText;
  const auto positive = [](const char* name) {
    return CLI::Validator(
        [](std::string& text) {
          return parsePositive(text) ? std::string() : "\"" + text + "\" не является положительным числом";
        },
        "", name);
  };
  app.add_option("--stand-area", standAreaText,
                 "площадь насаждения, га: сводка с поправкой на конечную совокупность (участки без возвращения)")
      ->type_name("HA")
      ->check(positive("stand-area"));
  app.add_option("--plan", planText,
                 "полуширина 95% ДИ, %: сколько участков и прогонов нужно для такой точности (в сводке)")
      ->type_name("E")
      ->check(positive("plan"));
  app.add_option("--strata", o.strataPath,
                 "таблица стратов (Страт;Площадь, га): стратифицированная сводка по столбцу «Страт» участков")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](std::string& text) { return text.empty() ? std::string("не задано имя файла") : std::string(); }, "",
          "strata"));
  std::string jobsText;
  app.add_option("-j,--jobs", jobsText, "сколько файлов данных считать одновременно (по умолчанию: по числу ядер)")
      ->type_name("N")
      ->check(CLI::Validator(
          [](std::string& text) {
            return parseJobs(text) ? std::string()
                                   : quotedForMessage(text) + " не является целым числом от 1 до " +
                                         std::to_string(MaxJobs);
          },
          "", "jobs"));
  app.add_option("DATAFILE", o.files, "файлы данных учёта")->type_name("")->required();
  app.footer("Код завершения: 0 - все файлы обработаны, 1 - хотя бы один файл с ошибкой, 2 - ошибка в командной строке, "
             "130 - прервано Ctrl-C (SIGINT), 143 - прервано сигналом SIGTERM.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    app.exit(e, out, err);
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& e) {
    err << "deadwood-cli: " << usageMessage(e, app.remaining()) << "\nСправка: deadwood-cli --help\n";
    return {std::nullopt, UsageError};
  }
  if (app.count("--seed") > 0) o.seed = parseSeed(seedText);
  if (app.count("--jobs") > 0) o.jobs = *parseJobs(jobsText);
  if (app.count("--csv") > 0) o.csvPath = csvText;
  if (app.count("--summary-csv") > 0) o.summaryCsvPath = summaryCsvText;
  if (app.count("--stand-area") > 0) o.standArea = parsePositive(standAreaText);
  if (app.count("--plan") > 0) o.plan = parsePositive(planText);
  if (o.summaryCsvPath || o.standArea || o.plan || !o.strataPath.empty()) o.summary = true;
  // All checked before anything runs: a bad text or path leaves every file as
  // it was and runs none.
  std::optional<std::string> refusal;
#ifdef _WIN32
  // cmd and PowerShell leave the patterns to the program.
  try {
    o.files = expandPatterns(o.files);
  } catch (const Failure& f) {
    refusal = f.what();
  }
#endif
  if (const std::string c = conflict(o); !refusal && !c.empty()) refusal = c;
  if (!refusal) {
    try {
      o.parameters = readParameters(o);
    } catch (const Failure& f) {
      refusal = f.what();
    }
  }
  if (!refusal && !o.strataPath.empty()) {
    if (o.standArea)
      refusal = "--stand-area и --strata вместе не задаются: площадь насаждения — сумма площадей стратов";
    else
      try {
        o.strata = StrataTable::read(o.strataPath);
      } catch (const Failure& f) {
        refusal = std::string("--strata: ") + f.what();
      }
  }
  // Whether the plots fit in the stand is known only from the plots read (a
  // table holds many, each of its own length; a results file passed by none):
  // the summary tells it.
  if (!refusal && !o.plotPath.empty()) refusal = plotPathRefusal(o.plotPath, o.files, o.results);
  if (!refusal && o.results) refusal = resultsPathRefusal(o.files);
  if (!refusal && o.csvPath) refusal = tablePathRefusal("--csv", *o.csvPath, o);
  if (!refusal && o.summaryCsvPath) refusal = tablePathRefusal("--summary-csv", *o.summaryCsvPath, o);
  if (refusal) {
    err << "deadwood-cli: " << *refusal << "\nСправка: deadwood-cli --help\n";
    return {std::nullopt, UsageError};
  }
  return {std::move(o), 0};
}

}  // namespace deadwood::cli
