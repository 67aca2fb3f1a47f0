#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <unordered_map>

#include "deadwood/detail/Carbon.h"
#include "deadwood/detail/ClassTable.h"
#include "deadwood/DataFile.h"
#include "deadwood/DataPaths.h"
#include "deadwood/detail/EventPacer.h"
#include "deadwood/FieldLength.h"
#include "deadwood/Mathem.h"
#include "deadwood/Model2Reason.h"
#include "deadwood/NumberFormat.h"
#include "deadwood/ParamText.h"
#include "deadwood/QuotedText.h"
#include "deadwood/detail/Pict.h"
#include "deadwood/Random.h"
#include "deadwood/ResultsFile.h"
#include "deadwood/Utf8Path.h"
#include "deadwood/detail/RunStep.h"
#include "deadwood/Slips.h"
#include "deadwood/deadwood.h"

namespace deadwood {
namespace {

double squared(double L) { return L * L; }

// Model 1's two scalings group differently: the carbon sum is multiplied by
// 10000 first, the piece count by the quotient 10000 / L², then floored.
double carbonPerHectare(double sum, double L2) { return (sum * 10000) / L2; }
double piecesPerHectare(double sum, double L2) { return std::floor(sum * (10000 / L2)); }

class Estimate {
 public:
  Estimate(EstimateState& st, Window& window, const StartSettings& settings)
      : st_(st), window_(window), settings_(settings) {}

  // The message for memory that ran out, naming the data file once known.
  std::string outOfMemory() const {
    if (paths_.data.empty()) return "Недостаточно памяти для расчёта";
    return "Недостаточно памяти для расчёта по файлу данных " + shownPath(paths_.data);
  }

  StartReport run() {
    parametersAndFirstPass();
    if (report_.nothingCrossed) {
      resultsFile();
      nothingToSimulate();
      if (!report_.model2Reason.empty()) model2NotApplicable();
      return std::move(report_);
    }
    if (!report_.model2Reason.empty() || settings_.model1Only) {
      resultsFile();
      model1Alone();
      return std::move(report_);
    }
    classTable();
    resultsFile();
    runs();
    return std::move(report_);
  }

 private:
  std::string format(double value) const { return formatGeneral(value, settings_.decimalSeparator); }

  // Each parameter from the record given, or else from its box when Start
  // reaches it, by the rules the record was read by (ParamText.h).
  const EstimateParameters* given() const { return settings_.parameters ? &*settings_.parameters : nullptr; }

  std::int16_t transectLength() {
    if (given()) return given()->transectLength;
    return toTransectLength(window_.readInput(InputBox::Text1), boxLabel(InputBox::Text1));
  }

  // A density of a box, and its warning when it looks typed in kg/m³; a
  // front end that gave the record tells its own.
  float coefficient(InputBox box, float EstimateParameters::*field) {
    if (given()) return given()->*field;
    const std::string text = window_.readInput(box);
    const float value = toCoefficient(text, boxLabel(box));
    if (const std::string w = densityWarning(text, value, boxLabel(box)); !w.empty())
      report_.parameterWarnings.push_back(w);
    return value;
  }

  float carbonFraction() {
    if (given()) return given()->carbonFraction;
    return toCarbonFraction(window_.readInput(InputBox::Text8), boxLabel(InputBox::Text8));
  }

  std::string dataFileName() {
    if (given()) {
      if (given()->dataFileName.empty()) throw Failure("имя файла данных не задано");
      return given()->dataFileName;
    }
    std::string name = window_.readInput(InputBox::Text4);
    if (name.empty()) throw Failure(boxLabel(InputBox::Text4) + ": имя файла данных не задано");
    return name;
  }

  bool toFile() { return given() ? given()->resultsFile : window_.readCheck(); }

  std::int16_t runCount() {
    if (given()) return given()->runs;
    return toRunCount(window_.readInput(InputBox::Text5), boxLabel(InputBox::Text5));
  }

  // The length the plot's column is compared with, as its source gave it.
  std::string givenLength() {
    if (given()) return std::to_string(given()->transectLength) + " м";
    return boxLabel(InputBox::Text1) + " — " + quotedForMessage(window_.readInput(InputBox::Text1));
  }

  // First pass only: the second reads the same records.
  void readRecord(DataFile& file) {
    file.readRecord(st_.Record);
    if (!st_.Densities.empty())
      if (const auto row = st_.Densities.rowFor(st_.Record.SpeciesCode, st_.Record.Decay))
        report_.densityRowsUsed[*row] = true;
    tallySpecies(file);
    // Its sizes are the ends' and the length's: a crossing diameter has neither.
    if (!st_.Record.Diameter) slips_.add(st_.Record, file.lineNumber());
    if (st_.Record.Diameter) st_.EveryEnd = false;
    if (!st_.Record.HasLength) {
      st_.EveryLength = false;
      return;
    }
    // Model 1 divides by the length; a negative one would only lower its sums.
    if (st_.Record.PieceLen == 0) throw Failure(file.where() + ", поле «длина»: 0 (деление на ноль)");
    if (st_.Record.PieceLen < 0)
      throw Failure(file.where() + ", поле «длина»: " + formatGeneral(st_.Record.PieceLen, ".") +
                    " отрицательно, длина фрагмента не бывает меньше нуля");
  }

  void tallySpecies(const DataFile& file) {
    const auto [at, added] = speciesIndex_.try_emplace(st_.Record.SpeciesCode, report_.species.size());
    if (added) report_.species.push_back(SpeciesTally{st_.Record.SpeciesCode, 0, file.lineNumber()});
    ++report_.species[at->second].records;
  }

  // Model 1 divides by each length: a size far outside the field's makes its
  // sums, or their values per hectare, infinite, and the boxes would show INF
  // as if it were a result. Refused at the record that does it, before any box
  // is set.
  void model1(const DataFile& file) {
    Mathem(st_);
    const double L2 = squared(modelLength(st_));
    if (!std::isfinite(st_.Carbon1) || !std::isfinite(st_.Pieces1) ||
        !std::isfinite(carbonPerHectare(st_.Carbon1, L2)) || !std::isfinite(piecesPerHectare(st_.Pieces1, L2)))
      throw Failure(file.where() + ": модель 1 не даёт конечного числа, размеры вне разумных пределов (D1 " +
                    formatGeneral(st_.Record.D1, ".") + ", D2 " +
                    (st_.Record.D2Exact ? formatGeneral(*st_.Record.D2Exact, ".") : std::to_string(st_.Record.D2)) +
                    ", длина " +
                    formatGeneral(st_.Record.PieceLen, ".") + ")");
  }

  void parametersAndFirstPass() {
    if (given()) checkLimits(*given());
    st_.TransectLen = transectLength();
    const float scale = static_cast<float>(st_.TransectLen + 2);
    window_.setPlotScale(scale, scale);

    st_.DensConifer = coefficient(InputBox::Text2, &EstimateParameters::conifer);
    st_.DensDecid = coefficient(InputBox::Text3, &EstimateParameters::deciduous);
    st_.CarbonFrac = carbonFraction();
    // The window has no box for them: the seed's.
    st_.Sec = given() ? given()->sec : 1;
    st_.HalfPiRule = given() ? given()->halfPi : HalfPi::Rough;
    st_.EveryEnd = st_.EveryLength = true;

    st_.Deciduous = settings_.deciduousCodes;
    st_.Densities = settings_.densities;
    st_.EdgeRule = settings_.edge;
    report_.densityRowsUsed.assign(st_.Densities.rows().size(), false);
    st_.DensityGroups.clear();
    report_.seed = settings_.seed ? *settings_.seed : seedFromTimeOfDay();
    random_.seed(report_.seed);

    st_.Carbon1 = 0;
    st_.RepFactor = 0;
    st_.Pieces1 = 0;
    st_.Volume1 = 0;
    st_.Surface1 = 0;
    st_.Carbon1Sq = st_.Volume1Sq = st_.Surface1Sq = st_.Pieces1Sq = 0;
    st_.SplitByCoefficient = settings_.coefficientSplit;
    st_.Volume1By.assign(st_.SplitByCoefficient ? 2 + st_.Densities.rows().size() : 0, 0);

    // Checked there: otherwise the path names the data folder itself.
    st_.DataFileName = dataFileName();
    paths_ = dataPaths(settings_.dataDir, st_.DataFileName);
    // A bare name whose folder is missing: the folder is the fault, and where
    // it is looked for is what the user needs to know.
    if (paths_.data == settings_.dataDir + st_.DataFileName && !settings_.dataDir.empty()) {
      std::error_code error;
      if (!std::filesystem::is_directory(utf8Path(settings_.dataDir), error))
        throw Failure("Нет папки данных " + settings_.dataDir + ": файл данных " + st_.DataFileName +
                      " ищется в ней");
    }

    // Read once: the second pass runs over these same bytes.
    if (settings_.dataText)
      data_.emplace(paths_.data, *settings_.dataText, settings_.dataLines);
    else
      data_.emplace(paths_.data);
    data_->setUnits(settings_.units);
    DataFile& file = *data_;
    DataFile::Plot own;
    if (file.columns() && file.columns()->plot) {
      const auto all = file.plots();
      for (const DataFile::Plot& p : all)
        if (!p.error.empty()) throw Failure(p.error);
      const std::size_t plots = all.size();
      if (plots == 1) own = all[0];
      if (plots > 1)
        throw Failure("Файл данных " + shownPath(paths_.data) + " — таблица из " + std::to_string(plots) +
                      " участков (столбец " + quotedForMessage(file.columns()->names[*file.columns()->plot]) +
                      "); здесь считается один участок, таблицу из нескольких участков считает deadwood-cli, "
                      "каждый участок отдельно");
    } else {
      own = file.wholeFile();
    }
    transectAsTheBox(own);
    lengthAsRead(own);
    report_.model2Reason = model2Reason(file, own);
    if (file.atEnd()) {
      // Not a file gone wrong: a plot whose transect crossed nothing.
      report_.nothingCrossed = true;
      if (st_.SplitByCoefficient) report_.coefficientVolumes = CoefficientVolumes{st_.Volume1By, {0, 0}, {}};
      st_.RecordCount = 0;
      st_.MaxD1 = st_.MaxD2 = st_.MaxLen = 0;
      st_.Classes.clear();
      window_.setResult(ResultBox::Text10, format(st_.Carbon1));
      return;
    }
    readRecord(file);
    LargestSizes largest(st_.Record);
    model1(file);
    st_.RecordCount = 1;
    while (!file.atEnd()) {
      st_.RecordCount = st_.RecordCount + 1;
      readRecord(file);
      model1(file);
      largest.widen(st_.Record);
    }
    // In US units the box's whole number is feet, the pieces' lengths metres.
    report_.warnings = slips_.warnings(settings_.units == Units::Metric ? st_.TransectLen : modelLength(st_));
    const LargestSizes top = largest.topClasses();
    st_.MaxD1 = top.MaxD1;
    st_.MaxD2 = top.MaxD2;
    st_.MaxLen = top.MaxLen;
    st_.BufferWidth = st_.EdgeRule == Edge::Buffer ? st_.MaxLen : 0;

    const double L2 = squared(modelLength(st_));
    st_.Carbon1 = carbonPerHectare(st_.Carbon1, L2);
    // Volume and surface are scaled as the carbon is.
    st_.Volume1 = (st_.Volume1 * 10000) / L2;
    st_.Surface1 = (st_.Surface1 * 10000) / L2;
    window_.setResult(ResultBox::Text10, format(st_.Carbon1));
  }

  // The table's transect length is the plot's L: the length given (which
  // deadwood-cli and R take from the table) must agree with it, or one of them
  // is wrong.
  void transectAsTheBox(const DataFile::Plot& own) {
    if (own.transect.empty()) return;
    const std::string at = "Файл данных " + shownPath(paths_.data) + ", строка " + std::to_string(own.transectLine);
    const std::int16_t column = toTransectLength(own.transect, at + ", длина трансекты");
    if (column != st_.TransectLen)
      throw Failure(at + ": длина трансекты " + quotedForMessage(own.transect) + ", а задана другая: " +
                    givenLength() + "; у участка одна длина трансекты");
  }

  // A field table's length as read, or one given as a decimal, in place of
  // the box's whole metres.
  void lengthAsRead(const DataFile::Plot& own) {
    const double decimal = given() ? given()->decimalLength : 0;
    st_.FieldLen = fieldLength(own, shownPath(paths_.data), decimal > 0 ? decimal : st_.TransectLen, settings_.units);
    if (st_.FieldLen == 0) st_.FieldLen = decimal;
    report_.length = modelLength(st_);
    if (st_.FieldLen > 0 && st_.FieldLen != st_.TransectLen) {
      const float scale = static_cast<float>(st_.FieldLen + 2);
      window_.setPlotScale(scale, scale);
    }
  }

  void classTable() {
    DataFile& file = *data_;
    file.rewind();
    const auto next = [&]() -> const DebrisRecord& {
      file.readRecord(st_.Record);
      return st_.Record;
    };
    const auto where = [&file] { return file.where(); };
    if (st_.Densities.empty()) {
      st_.Piece.Species = st_.Classes.build(st_.RecordCount, st_.MaxLen, next, where, st_.Deciduous);
    } else {
      // Each density of the table a group of its own, as the two species
      // groups are: a drawn piece takes its group's density.
      st_.Piece.Species = st_.Classes.build(st_.RecordCount, st_.MaxLen, next, where, [&](const DebrisRecord& r) {
        const auto own = st_.Densities.find(r.SpeciesCode, r.Decay);
        if (!own) return isDeciduous(r.SpeciesCode, st_.Deciduous) ? 1 : 2;
        const auto at = std::find_if(st_.DensityGroups.begin(), st_.DensityGroups.end(),
                                     [&](float d) { return std::bit_cast<std::uint32_t>(d) == std::bit_cast<std::uint32_t>(*own); });
        if (at != st_.DensityGroups.end()) return 3 + static_cast<int>(at - st_.DensityGroups.begin());
        st_.DensityGroups.push_back(*own);
        return 2 + static_cast<int>(st_.DensityGroups.size());
      });
    }
    // Otherwise no draw ever chooses a piece and a run cannot end.
    if (!st_.Classes.anyProbability())
      throw Failure("Файл данных " + shownPath(paths_.data) +
                    ": ни у одного фрагмента D1 не округляется хотя бы до 1 см, моделировать нечего");
  }

  // The run count is taken before the file is opened, so that a refused
  // count leaves the results of the previous Start as they were.
  void resultsFile() {
    st_.ToFile = toFile();
    st_.RunCount = runCount();
    if (st_.ToFile)
      results_.emplace(paths_.results, settings_.decimalSeparator, paths_.data);
  }

  void runs() {

    // A Start that failed or was abandoned mid-run leaves its run sums behind.
    st_.RunCarbon = st_.RunVolume = st_.RunSurface = st_.RunPieces = 0;
    st_.SumCarbon = st_.SumVolume = st_.SumSurface = st_.SumPieces = 0;
    report_.runs.reserve(static_cast<std::size_t>(st_.RunCount));
    const std::size_t groups = st_.SplitByCoefficient ? 3 + st_.DensityGroups.size() : 0;
    st_.RunVolumeBy.assign(groups, 0);
    st_.SumVolumeBy.assign(groups, 0);

    const double L = modelLength(st_);
    const double L2 = L * L;
    // The pieces were dropped over this area: the plot, or with a buffer the
    // larger square around it.
    const double dropSide = L + 2 * st_.BufferWidth;
    const double dropArea = st_.EdgeRule == Edge::Buffer ? dropSide * dropSide : L2;
    EventPacer events(window_.eventInterval());
    const WindowUse use(window_);
    setClassStocks(st_);
    RunAhead ahead;  // afresh: a piece left from before was of other coefficients
    for (int i = 1; i <= st_.RunCount; ++i) {
      st_.Crossings = 0;
      window_.clearPlot();
      window_.setRunText(std::to_string(i));
      events.startRun();
      while (st_.Crossings < st_.RecordCount) runStep(st_, ahead, random_, window_, use, events);
      const auto drawn = static_cast<std::int64_t>(st_.RunPieces);
      st_.RunCarbon = (st_.RunCarbon * 10000) / L2;
      st_.RunVolume = (st_.RunVolume * 10000) / L2;
      st_.RunSurface = (st_.RunSurface * 10000) / L2;
      st_.RunPieces = (st_.RunPieces * 10000) / dropArea;
      if (results_) results_->writeRun(st_.RunCarbon, st_.RunVolume, st_.RunSurface, st_.RunPieces);
      st_.SumCarbon = st_.SumCarbon + st_.RunCarbon;
      st_.SumVolume = st_.SumVolume + st_.RunVolume;
      st_.SumSurface = st_.SumSurface + st_.RunSurface;
      st_.SumPieces = st_.SumPieces + st_.RunPieces;
      for (std::size_t g = 0; g < groups; ++g) {
        st_.SumVolumeBy[g] = st_.SumVolumeBy[g] + (st_.RunVolumeBy[g] * 10000) / L2;
        st_.RunVolumeBy[g] = 0;
      }
      report_.runs.push_back(RunRecord{st_.RunCarbon, st_.RunVolume, st_.RunSurface, st_.RunPieces, drawn});
      st_.RunCarbon = st_.RunVolume = st_.RunSurface = st_.RunPieces = 0;
    }

    const double n = st_.RunCount;
    FinalResults& f = report_.results;
    model1Results();
    f.carbon2 = st_.SumCarbon / n;
    f.volume2 = st_.SumVolume / n;
    f.surface2 = st_.SumSurface / n;
    f.pieces2 = std::floor(st_.SumPieces / n);
    if (st_.SplitByCoefficient) coefficientVolumes(L2, n);
    window_.setResult(ResultBox::Text6, format(f.carbon2));
    window_.setResult(ResultBox::Text12, format(f.volume2));
    window_.setResult(ResultBox::Text13, format(f.surface2));
    window_.setResult(ResultBox::Text7, format(f.pieces2));
    window_.setResult(ResultBox::Text11, format(f.pieces1));
    window_.setResult(ResultBox::Text9, std::to_string(f.records));
    results_.reset();
  }

  // Model 1's buckets per hectare as its volume is scaled; model 2's the mean
  // of its runs, the conifer first as model 1's.
  // Without runs (model 2 not applicable) model 2's are not a number.
  void coefficientVolumes(double L2, double n) {
    CoefficientVolumes v;
    for (const double plot : st_.Volume1By) v.model1.push_back((plot * 10000) / L2);
    if (n > 0 && st_.SumVolumeBy.size() >= 3) {
      v.model2.push_back(st_.SumVolumeBy[2] / n);
      v.model2.push_back(st_.SumVolumeBy[1] / n);
      for (std::size_t g = 3; g < st_.SumVolumeBy.size(); ++g) v.model2.push_back(st_.SumVolumeBy[g] / n);
    } else {
      v.model2.assign(2 + st_.DensityGroups.size(), std::numeric_limits<double>::quiet_NaN());
    }
    v.model2Densities = st_.DensityGroups;
    report_.coefficientVolumes = std::move(v);
  }

  // No piece to draw from: model 2 is 0 as model 1 is, without a run.
  void nothingToSimulate() {
    st_.RunCarbon = st_.RunVolume = st_.RunSurface = st_.RunPieces = 0;
    st_.SumCarbon = st_.SumVolume = st_.SumSurface = st_.SumPieces = 0;
    window_.clearPlot();
    report_.results = FinalResults{};
    const std::string zero = format(0);
    for (const ResultBox box : {ResultBox::Text6, ResultBox::Text12, ResultBox::Text13, ResultBox::Text7,
                                ResultBox::Text11})
      window_.setResult(box, zero);
    window_.setResult(ResultBox::Text9, "0");
    results_.reset();
  }

  // Model 1's figures per hectare and their errors, after the first pass.
  void model1Results() {
    FinalResults& f = report_.results;
    f.carbon1 = st_.Carbon1;
    f.volume1 = st_.Volume1;
    f.surface1 = st_.Surface1;
    // Without every record's length the pieces are not known.
    f.pieces1 = st_.EveryLength ? piecesPerHectare(st_.Pieces1, squared(modelLength(st_))) : std::nan("");
    f.records = st_.RecordCount;
    report_.model1Error = model1Errors(st_);
  }

  // Model 1 of a plot model 2 does not apply to: its figures, and model 2's
  // boxes empty.
  void model1Alone() {
    const FinalResults& f = report_.results;
    model1Results();
    if (st_.SplitByCoefficient) coefficientVolumes(squared(modelLength(st_)), 0);
    window_.clearPlot();
    // Crossing diameters without their lengths give no pieces: an empty box, as model 2's.
    window_.setResult(ResultBox::Text11, std::isnan(f.pieces1) ? std::string() : format(f.pieces1));
    window_.setResult(ResultBox::Text9, std::to_string(f.records));
    model2NotApplicable();
    results_.reset();
  }

  void model2NotApplicable() {
    FinalResults& f = report_.results;
    f.carbon2 = f.volume2 = f.surface2 = f.pieces2 = std::numeric_limits<double>::quiet_NaN();
    for (const ResultBox box : {ResultBox::Text6, ResultBox::Text12, ResultBox::Text13, ResultBox::Text7})
      window_.setResult(box, "");
  }

  EstimateState& st_;
  Window& window_;
  const StartSettings& settings_;
  StartReport report_;
  Uniform random_;
  DataPaths paths_;
  std::optional<DataFile> data_;  // both passes
  std::unordered_map<std::string, std::size_t> speciesIndex_;  // code to its place in report_.species
  std::optional<ResultsFile> results_;
  SlipCheck slips_;
};

}  // namespace

StartReport Start(EstimateState& state, Window& window, const StartSettings& settings) {
  Estimate estimate(state, window, settings);
  try {
    return estimate.run();
  } catch (const std::bad_alloc&) {
    // What unwinding freed is enough for the message.
    throw Failure(estimate.outOfMemory());
  }
}

}  // namespace deadwood
