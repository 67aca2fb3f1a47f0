#include "Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

#include "PlotPath.h"
#include "ResultsPath.h"
#include "TablePath.h"
#include "Wildcards.h"
#include "deadwood/Failure.h"
#include "deadwood/study/SummaryLevel.h"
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

std::optional<unsigned> parseReplicates(const std::string& text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const unsigned value = static_cast<unsigned>(std::stoul(text));
  if (value < 2 || value > MaxReplicates) return std::nullopt;
  return value;
}

std::optional<unsigned> parseJobs(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < 1 || value > MaxJobs) return std::nullopt;
  return value;
}

namespace {

// The help's groups, in the order it shows them.
constexpr const char* InputGroup = "Входные данные";
constexpr const char* ModelGroup = "Модель";
constexpr const char* OutputGroup = "Вывод";
constexpr const char* StudyGroup = "Схема исследования";
constexpr const char* RunningGroup = "Запуск";

// The options read as texts first, their values taken once the line is parsed.
struct OptionTexts {
  std::string seed, csv, summaryCsv, standArea, plan, level, jobs, edge, bootstrap, halfPi, units;
};

CLI::Validator fileNameGiven(const char* name) {
  return CLI::Validator(
      [](std::string& text) { return text.empty() ? std::string("не задано имя файла") : std::string(); }, "", name);
}

CLI::Validator positive(const char* name) {
  return CLI::Validator(
      [](std::string& text) {
        return parsePositive(text) ? std::string() : "\"" + text + "\" не является положительным числом";
      },
      "", name);
}

void addInputOptions(CLI::App& app, Options& o, OptionTexts& t) {
  app.add_option("--deciduous-codes", o.deciduousCodes,
                 "коды пород лиственных через запятую (по умолчанию Л; например Б,Ос); все прочие коды хвойные")
      ->type_name("TEXT")
      ->group(InputGroup);
  app.add_option("--densities", o.densitiesPath,
                 "таблица плотностей по породам и стадиям разложения (Код;Стадия;Плотность)")
      ->type_name("FILE")
      ->check(fileNameGiven("densities"))
      ->group(InputGroup);
  app.add_option("--units", t.units,
                 "единицы: metric — см, м, на гектар (по умолчанию); us — диаметры в дюймах, длины в футах, "
                 "показатели на акр (кор. тонны углерода, фут3, фут2, фрагменты)")
      ->type_name("metric|us")
      ->check(CLI::Validator(
          [](std::string& text) { return unitsNamed(text) ? std::string() : unknownUnits(text); }, "", "units"))
      ->group(InputGroup);
  app.add_option("DATAFILE", o.files, "файлы данных учёта")->type_name("")->required();
}

void addModelOptions(CLI::App& app, Options& o, OptionTexts& t) {
  // The window's parameter boxes, each a text read by the box's rules, its default shown.
  const std::pair<const char*, const char*> boxes[] = {
      {"-L,--length", "длина трансекты, м (поле «Длина трансекты»); при --units us — целые футы"},
      {"--conifer", "коэффициент пересчета объема в массу, хвойные"},
      {"--deciduous", "коэффициент пересчета объема в массу, лиственные"},
      {"--carbon-fraction", "коэффициент пересчета массы древесины в массу углерода"},
      {"-n,--runs", "количество прогонов модели 2"},
  };
  std::string* texts[] = {&o.length, &o.conifer, &o.deciduous, &o.carbonFraction, &o.runs};
  for (std::size_t i = 0; i < std::size(boxes); ++i)
    app.add_option(boxes[i].first, *texts[i], boxes[i].second)->type_name("TEXT")->capture_default_str()->group(ModelGroup);
  const std::pair<const char*, const char*> errors[] = {
      {"--conifer-se", "стандартная ошибка коэффициента хвойных, т/м3 (погрешность коэффициентов в сводке)"},
      {"--deciduous-se", "стандартная ошибка коэффициента лиственных, т/м3"},
      {"--carbon-fraction-se", "стандартная ошибка доли углерода"},
  };
  std::string* errorTexts[] = {&o.coniferSe, &o.deciduousSe, &o.carbonFractionSe};
  for (std::size_t i = 0; i < std::size(errors); ++i)
    app.add_option(errors[i].first, *errorTexts[i], errors[i].second)->type_name("SE")->group(ModelGroup);
  app.add_option("--seed", t.seed, "начальное число генератора первого участка, 0..4294967295 (у каждого следующего своё, "
                 "выведенное из него; без него: от времени суток)")
      ->type_name("N")
      ->check(CLI::Validator(
          [](std::string& text) {
            return parseSeed(text) ? std::string()
                                   : quotedForMessage(text) + " не является целым числом от 0 до 4294967295";
          },
          "", "seed"))
      ->group(ModelGroup);
  app.add_option("--edge", t.edge,
                 "край площади в модели 2: clip — обрезать фрагмент (как в окне), torus — площадь замкнута тором, "
                 "buffer — фрагменты бросаются и за краем, на полосу шириной в самый длинный")
      ->type_name("clip|torus|buffer")
      ->check(CLI::Validator(
          [](std::string& text) {
            return edgeNamed(text) ? std::string() : quotedForMessage(text) + " — нет такого правила: clip, torus или buffer";
          },
          "", "edge"))
      ->group(ModelGroup);
  app.add_option("--sec", o.sec,
                 "поправка модели 1 на фрагменты, лежащие не горизонтально (SEC, не меньше 1): углерод, объём и "
                 "поверхность умножаются на неё")
      ->type_name("F")
      ->capture_default_str()
      ->group(ModelGroup);
  app.add_option("--half-pi", t.halfPi, "π/2 в модели 1: 1.57 (как в окне) или exact (π/2)")
      ->type_name("1.57|exact")
      ->check(CLI::Validator(
          [](std::string& text) {
            return halfPiNamed(text) ? std::string() : quotedForMessage(text) + " — нужно 1.57 или exact";
          },
          "", "half-pi"))
      ->group(ModelGroup);
  app.add_option("--bootstrap", t.bootstrap,
                 "реплик модели 2 на записях участка, выбранных с возвращением: ст. ошибка и 95% ДИ модели 2")
      ->type_name("B")
      ->check(CLI::Validator(
          [](std::string& text) {
            return parseReplicates(text) ? std::string()
                                         : quotedForMessage(text) + " не является целым числом от 2 до " +
                                               std::to_string(MaxReplicates);
          },
          "", "bootstrap"))
      ->group(ModelGroup);
}

void addOutputOptions(CLI::App& app, Options& o, OptionTexts& t) {
  app.add_flag("--results", o.results, "записать файл результатов Carbon_<имя файла> рядом с каждым файлом данных")
      ->group(OutputGroup);
  app.add_flag("--json", o.json, "по одному объекту JSON на файл данных, по строке на объект")->group(OutputGroup);
  app.add_option("--plot", o.plotPath, "нарисовать последний прогон последнего файла в SVG")
      ->type_name("FILE.svg")
      ->check(fileNameGiven("plot"))
      ->group(OutputGroup);
  app.add_option("--csv", t.csv, "таблица: строка заголовка и по строке на файл данных (\"-\": стандартный вывод)")
      ->type_name("FILE")
      ->check(fileNameGiven("csv"))
      ->group(OutputGroup);
  app.add_option("--summary-csv", t.summaryCsv, "сводка таблицей, по строке на показатель (\"-\": стандартный вывод)")
      ->type_name("FILE")
      ->check(fileNameGiven("summary-csv"))
      ->group(OutputGroup);
  app.add_flag("--decimal-comma", o.decimalComma,
               "таблицы с ';' между полями и ',' в числах, UTF-8 с BOM (для русской версии электронных таблиц)")
      ->group(OutputGroup);
}

void addStudyOptions(CLI::App& app, Options& o, OptionTexts& t) {
  app.add_flag("--summary", o.summary, "сводка по обработанным участкам: среднее, ст. отклонение, ст. ошибка, 95% ДИ")
      ->group(StudyGroup);
  app.add_option("--stand-area", t.standArea,
                 "площадь насаждения, га (и при --units us): сводка с поправкой на конечную совокупность (участки без "
                 "возвращения)")
      ->type_name("HA")
      ->check(positive("stand-area"))
      ->group(StudyGroup);
  app.add_option("--plan", t.plan, "полуширина 95% ДИ, %: сколько участков и прогонов нужно для такой точности (в сводке)")
      ->type_name("E")
      ->check(positive("plan"))
      ->group(StudyGroup);
  app.add_option("--level", t.level, "уровень доверия интервалов сводки, %: 90 или 95 (по умолчанию 95)")
      ->type_name("90|95")
      ->check(CLI::Validator(
          [](std::string& text) { return study::summaryLevel(text) ? std::string() : study::summaryLevelRefusal(text); },
          "", "level"))
      ->group(StudyGroup);
  app.add_option("--strata", o.strataPath,
                 "таблица стратов (Страт;Площадь, га): стратифицированная сводка по столбцу «Страт» участков")
      ->type_name("FILE")
      ->check(fileNameGiven("strata"))
      ->group(StudyGroup);
}

void addRunningOptions(CLI::App& app, OptionTexts& t) {
  app.add_option("-j,--jobs", t.jobs, "сколько файлов данных считать одновременно (по умолчанию: по числу ядер)")
      ->type_name("N")
      ->check(CLI::Validator(
          [](std::string& text) {
            return parseJobs(text) ? std::string()
                                   : quotedForMessage(text) + " не является целым числом от 1 до " +
                                         std::to_string(MaxJobs);
          },
          "", "jobs"))
      ->group(RunningGroup);
  app.set_help_flag("-h,--help", "показать эту справку и выйти")->group(RunningGroup);
  app.set_version_flag("--version", std::string("deadwood-cli ") + DEADWOOD_VERSION, "показать версию и выйти")
      ->group(RunningGroup);
}

// The groups in the help's order: CLI11 shows them as they are first met.
void addOptions(CLI::App& app, Options& o, OptionTexts& t) {
  addInputOptions(app, o, t);
  addModelOptions(app, o, t);
  addOutputOptions(app, o, t);
  addStudyOptions(app, o, t);
  addRunningOptions(app, t);
  app.footer("Код завершения: 0 - все файлы обработаны, 1 - хотя бы один файл с ошибкой, 2 - ошибка в командной строке, "
             "130 - прервано Ctrl-C (SIGINT), 143 - прервано сигналом SIGTERM.");
}

// The values of the options given as texts, already checked by their validators.
void takeValues(const CLI::App& app, const OptionTexts& t, Options& o) {
  if (app.count("--seed") > 0) o.seed = parseSeed(t.seed);
  if (app.count("--edge") > 0) o.edge = *edgeNamed(t.edge);
  if (app.count("--half-pi") > 0) o.halfPi = *halfPiNamed(t.halfPi);
  if (app.count("--units") > 0) o.units = *unitsNamed(t.units);
  if (app.count("--bootstrap") > 0) o.bootstrap = *parseReplicates(t.bootstrap);
  if (app.count("--jobs") > 0) o.jobs = *parseJobs(t.jobs);
  if (app.count("--csv") > 0) o.csvPath = t.csv;
  if (app.count("--summary-csv") > 0) o.summaryCsvPath = t.summaryCsv;
  if (app.count("--stand-area") > 0) o.standArea = parsePositive(t.standArea);
  if (app.count("--plan") > 0) o.plan = parsePositive(t.plan);
  if (app.count("--level") > 0) o.level = *study::summaryLevel(t.level);
  if (o.summaryCsvPath || o.standArea || o.plan || app.count("--level") > 0 || !o.strataPath.empty()) o.summary = true;
}

// The parameters and the strata read, once for the call.
std::optional<std::string> readTables(Options& o) {
  try {
    o.parameters = readParameters(o);
  } catch (const Failure& f) {
    return f.what();
  }
  if (o.strataPath.empty()) return std::nullopt;
  if (o.standArea) return "--stand-area и --strata вместе не задаются: площадь насаждения — сумма площадей стратов";
  try {
    o.strata = StrataTable::read(o.strataPath);
  } catch (const Failure& f) {
    return std::string("--strata: ") + f.what();
  }
  return std::nullopt;
}

// The files the outputs would be written to: none may be a data file or
// another output, nor lie where it cannot be written.
std::optional<std::string> outputPathRefusal(const Options& o) {
  // Whether the plots fit in the stand is known only from the plots read (a
  // table holds many, each of its own length; a results file passed by none):
  // the summary tells it.
  if (!o.plotPath.empty())
    if (auto r = plotPathRefusal(o.plotPath, o.files, o.results)) return r;
  if (o.results)
    if (auto r = resultsPathRefusal(o.files)) return r;
  if (o.csvPath)
    if (auto r = tablePathRefusal("--csv", *o.csvPath, o)) return r;
  if (o.summaryCsvPath)
    if (auto r = tablePathRefusal("--summary-csv", *o.summaryCsvPath, o)) return r;
  return std::nullopt;
}

// All checked before anything runs: a bad text or path leaves every file as
// it was and runs none.
std::optional<std::string> refusalOf(Options& o) {
#ifdef _WIN32
  // cmd and PowerShell leave the patterns to the program.
  try {
    o.files = expandPatterns(o.files);
  } catch (const Failure& f) {
    return f.what();
  }
#endif
  if (const std::string c = conflict(o); !c.empty()) return c;
  if (auto r = readTables(o)) return r;
  return outputPathRefusal(o);
}

}  // namespace

ParseOutcome parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Оценка запаса валежа по данным учёта на трансекте, без окна: каждый файл данных "
               "обрабатывается так же, как кнопкой «Старт».",
               "deadwood-cli"};
  russianLabels(app);
  Options o;
  OptionTexts texts;
  addOptions(app, o, texts);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    app.exit(e, out, err);
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& e) {
    err << "deadwood-cli: " << usageMessage(e, app.remaining()) << "\nСправка: deadwood-cli --help\n";
    return {std::nullopt, UsageError};
  }
  takeValues(app, texts, o);
  if (const auto refusal = refusalOf(o)) {
    err << "deadwood-cli: " << *refusal << "\nСправка: deadwood-cli --help\n";
    return {std::nullopt, UsageError};
  }
  return {std::move(o), 0};
}

}  // namespace deadwood::cli
