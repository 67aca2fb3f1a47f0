#include "Harness.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "DataShape.h"  // the core's own, for the shape decision
#include "deadwood/DataFile.h"
#include "deadwood/Failure.h"
#include "deadwood/ParamText.h"
#include "deadwood/QuotedText.h"
#include "deadwood/TextDecoding.h"
#include "deadwood/deadwood.h"

namespace deadwood::fuzz {
namespace {

// Control bytes shown as \xNN, so a message with a NUL prints whole.
[[noreturn]] void broken(const std::string& what) {
  std::string shown;
  for (unsigned char c : what) {
    if (c < 0x20 || c == 0x7F) {
      const char* hex = "0123456789ABCDEF";
      shown += {'\\', 'x', hex[c >> 4], hex[c & 15]};
    } else {
      shown += static_cast<char>(c);
    }
  }
  throw Broken(shown);
}

// ---- data file ----------------------------------------------------------

struct ReadOutcome {
  std::vector<DebrisRecord> records;
  std::optional<std::string> failure;
  friend bool operator==(const ReadOutcome&, const ReadOutcome&) = default;
};

const std::string DataName = "fuzz.txt";

// The second pass as Start runs it: the same reader rewound, as many records
// as the first pass counted, and they must be the same records.
void secondPass(DataFile& file, const std::vector<DebrisRecord>& first) {
  file.rewind();
  DebrisRecord rec;
  for (std::size_t i = 0; i < first.size(); ++i) {
    try {
      file.readRecord(rec);
    } catch (const Failure& f) {
      broken("the second pass refused record " + std::to_string(i + 1) + ": " + f.what());
    }
    if (!(rec == first[i])) broken("the second pass read record " + std::to_string(i + 1) + " differently");
  }
}

ReadOutcome readAll(std::string bytes) {
  ReadOutcome out;
  try {
    DataFile file(DataName, std::move(bytes));
    DebrisRecord rec;
    file.readRecord(rec);
    out.records.push_back(rec);
    while (!file.atEnd()) {
      file.readRecord(rec);
      out.records.push_back(rec);
    }
    secondPass(file, out.records);
  } catch (const Failure& f) {
    out.failure = f.what();
  }
  return out;
}

// A file refused as a whole for its NUL bytes (UTF-16 without a byte-order
// mark, or no text): its 8-bit line ends are no line ends.
bool nulRefusal(const ReadOutcome& o) {
  if (!o.failure || !o.records.empty()) return false;
  const std::string name = "Файл данных " + DataName;
  return *o.failure == name + " записан в кодировке UTF-16 без метки порядка байтов; сохраните его как текст в "
                              "Windows-1251 или UTF-8" ||
         *o.failure == name + " содержит нулевые байты — это не текстовый файл данных; укажите файл с записями "
                              "фрагментов";
}

// A header is no record: its first field is the code of no record read.
void checkHeader(std::string bytes, const ReadOutcome& o) {
  try {
    const DataFile file(DataName, std::move(bytes));
    if (file.header().empty()) return;
    const std::string_view code = firstField(file.header(), file.separator());
    for (const DebrisRecord& r : o.records)
      if (!code.empty() && r.SpeciesCode == code)
        broken("the header line was skipped although its first field is the code of a record: " + file.header());
  } catch (const Failure&) {
  }
}

std::string describe(const ReadOutcome& o) {
  std::string s = std::to_string(o.records.size()) + " records";
  if (o.failure) s += ", then: " + *o.failure;
  return s;
}

// Every line end as LF: CR LF, LF and CR are the same line end to the reader.
std::string withLfLineEnds(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      out += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

// Whether the first line that holds more than blanks and separators holds a comma.
bool firstContentHasComma(std::string_view bytes) {
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    if (line.find_first_not_of(" \t,;") != std::string_view::npos) return line.find(',') != std::string_view::npos;
    start = end + 1;
  }
  return false;
}

// ---- parameter texts ----------------------------------------------------

// The written rule, read plainly: blanks around, a sign, digits with at most
// one ',' or '.', an exponent. Gives the text as the C library reads it.
std::optional<std::string> plainNumber(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  std::string out(t);
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t from = i;
    while (i < out.size() && out[i] >= '0' && out[i] <= '9') ++i;
    return i - from;
  };
  if (i < out.size() && (out[i] == '+' || out[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < out.size() && (out[i] == ',' || out[i] == '.')) {
    out[i++] = '.';
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < out.size() && (out[i] == 'e' || out[i] == 'E')) {
    ++i;
    if (i < out.size() && (out[i] == '+' || out[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != out.size()) return std::nullopt;
  return out;
}

template <class F>
std::optional<std::string> refusal(F&& convert) {
  try {
    convert();
  } catch (const Failure& f) {
    return std::string(f.what());
  }
  return std::nullopt;
}

// what() is a C string: a message quoting a text with a NUL in it ends there.
std::string asShown(const std::string& message) { return message.substr(0, message.find('\0')); }

// A text of blanks only is said to be empty, any other that is no number quoted.
std::string notANumber(std::string_view text, const std::string& label, const std::string& quoted) {
  if (text.find_first_not_of(" \t") == std::string_view::npos) return label + ": пусто, а нужно число";
  return asShown(label + ": " + quoted + "не является числом");
}

void checkWhole(std::string_view text, InputBox box, const std::string& label, const std::string& quoted) {
  const std::string prefix = label + ": " + quoted;
  std::int16_t got = 0;
  const auto refused = refusal([&] { got = toWhole16(text, box); });
  const std::string notNumber = notANumber(text, label, quoted);
  const std::string outOfRange = asShown(prefix + "вне диапазона целых чисел -32768..32767");

  const auto plain = plainNumber(text);
  if (!plain) {
    if (refused != notNumber) broken("whole: expected \"" + notNumber + "\", got " + (refused ? *refused : std::to_string(got)));
    return;
  }
  errno = 0;
  const double d = std::strtod(plain->c_str(), nullptr);
  const bool underflow = errno == ERANGE && std::fabs(d) <= 1;
  const double whole = std::nearbyint(d);
  const bool inRange = whole >= -32768 && whole <= 32767;
  // The text is rounded from its digits: where the double lies on or next to
  // a half, the digits beyond the double's decide, and either neighbour may
  // be right.
  const double below = std::floor(d), fraction = d - below;
  const bool nearHalf = std::fabs(fraction - 0.5) <= 0x1p-40 * std::fmax(1.0, std::fabs(d));
  if (!underflow && nearHalf) {
    const bool belowIn = below >= -32768 && below <= 32767, aboveIn = below + 1 >= -32768 && below + 1 <= 32767;
    const bool fine = refused ? (*refused == outOfRange && !(belowIn && aboveIn)) : ((got == below && belowIn) || (got == below + 1 && aboveIn));
    if (!fine) broken("whole: next to a half of " + std::to_string(d) + ", got " + (refused ? *refused : std::to_string(got)));
    return;
  }
  if (underflow) {
    // Read as 0 or refused as out of range: both leave the user a clear answer.
    if (refused ? *refused != outOfRange : got != 0) broken("whole: underflow handled oddly: " + (refused ? *refused : std::to_string(got)));
  } else if (!inRange) {
    if (refused != outOfRange) broken("whole: expected \"" + outOfRange + "\", got " + (refused ? *refused : std::to_string(got)));
  } else {
    if (refused) broken("whole: refused a number in range: " + *refused);
    if (got != whole) broken("whole: read " + std::to_string(got) + ", the rounded value is " + std::to_string(whole));
  }
}

void checkSingle(std::string_view text, InputBox box, const std::string& label, const std::string& quoted) {
  const std::string prefix = label + ": " + quoted;
  float got = 0;
  const auto refused = refusal([&] { got = toSingle(text, box); });
  const std::string notNumber = notANumber(text, label, quoted);
  const std::string outOfRange = asShown(prefix + "вне диапазона чисел одинарной точности");

  const auto plain = plainNumber(text);
  if (!plain) {
    if (refused != notNumber) broken("single: expected \"" + notNumber + "\", got " + (refused ? *refused : std::to_string(got)));
    return;
  }
  errno = 0;
  const float f = std::strtof(plain->c_str(), nullptr);
  const bool range = errno == ERANGE;
  auto same = [&] { return std::memcmp(&got, &f, sizeof f) == 0; };
  if (range && std::isinf(f)) {
    if (refused != outOfRange) broken("single: expected \"" + outOfRange + "\", got " + (refused ? *refused : std::to_string(got)));
  } else if (range) {
    if (refused ? *refused != outOfRange : !same()) broken("single: underflow handled oddly");
  } else {
    if (refused) broken("single: refused a float: " + *refused);
    if (!same()) broken("single: not the correctly rounded float of " + *plain);
  }
}

// ---- whole Start --------------------------------------------------------

struct PieceBoundReached {};

// A window that checks what the estimate hands it and ends the estimate
// after PieceBound pieces.
class FuzzWindow : public Window {
 public:
  std::map<InputBox, std::string> inputs;
  bool check = false;
  std::map<ResultBox, std::string> results;
  long pieces = 0;
  int runText = 0;
  bool draws = true;

  std::string readInput(InputBox box) override { return inputs.at(box); }
  bool readCheck() override { return check; }
  void setResult(ResultBox box, const std::string& text) override {
    // Every result is a finite number in the general format.
    if (text.empty() || text.find_first_not_of("0123456789,-+E") != std::string::npos)
      broken(std::string("result ") + name(box) + " is \"" + text + "\"");
    results[box] = text;
  }
  void letEventsRun() override {
    if (++pieces > PieceBound) throw PieceBoundReached{};
  }
  // The pass counts the pieces, so it comes before every one.
  std::chrono::nanoseconds eventInterval() const override { return std::chrono::nanoseconds::zero(); }
  void setPlotScale(float w, float h) override { finite("scale", {w, h}); }
  void clearPlot() override {}
  void setRunText(const std::string& t) override {
    if (t != std::to_string(++runText)) broken("run text \"" + t + "\" out of order");
  }
  void showPlot() override {}
  bool drawsPlot() const override { return draws; }
  void drawBox(float x1, float y1, float x2, float y2) override { finite("box", {x1, y1, x2, y2}); }
  void drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) override {
    finite("line", {x1, y1, x2, y2});
    // Per piece: the transect (in its colour), the tick, then the clipped piece.
    if (colour) {
      plotSide_ = 2 * x1;
      plainLines_ = 0;
    } else if (++plainLines_ == 2) {
      const float slack = 1e-4f * plotSide_ + 1e-4f;
      for (float v : {x1, y1, x2, y2})
        if (v < -slack || v > plotSide_ + slack)
          broken("a clipped piece lies off the plot: (" + std::to_string(x1) + ", " + std::to_string(y1) + ") to (" +
                 std::to_string(x2) + ", " + std::to_string(y2) + "), side " + std::to_string(plotSide_));
    }
  }

 private:
  static void finite(const char* what, std::initializer_list<float> values) {
    for (float v : values)
      if (!std::isfinite(v)) broken(std::string(what) + " drawn at a coordinate that is not finite");
  }

  float plotSide_ = 0;
  int plainLines_ = 0;
};

// A folder of its own for the data and results files of the inputs.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "deadwood-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir() const { return dir_.string() + "/"; }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

const Scratch& scratch() {
  static const Scratch s;
  return s;
}

struct StartOutcome {
  enum Kind { Finished, Refused, Bounded } kind = Finished;
  std::string failure;
  std::map<ResultBox, std::string> results;
  std::vector<RunRecord> runs;
  std::string resultsFile;
  bool operator==(const StartOutcome& o) const {
    if (kind != o.kind || failure != o.failure || results != o.results || resultsFile != o.resultsFile ||
        runs.size() != o.runs.size())
      return false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const RunRecord &a = runs[i], &b = o.runs[i];
      if (std::memcmp(&a.carbon, &b.carbon, sizeof(double)) || std::memcmp(&a.volume, &b.volume, sizeof(double)) ||
          std::memcmp(&a.surface, &b.surface, sizeof(double)) || std::memcmp(&a.pieces, &b.pieces, sizeof(double)) ||
          a.drawn != b.drawn)
        return false;
    }
    return true;
  }
};

struct StartInput {
  std::map<InputBox, std::string> texts{{InputBox::Text1, "100"}, {InputBox::Text2, "0,492"},
                                        {InputBox::Text3, "0,361"}, {InputBox::Text4, "f.txt"},
                                        {InputBox::Text5, "1"},     {InputBox::Text8, "0,5"}};
  bool check = false;
  std::uint32_t seed = 0;
  std::string data;
};

StartInput parseStartInput(std::string_view in) {
  StartInput s;
  auto line = [&]() -> std::optional<std::string> {
    if (in.empty()) return std::nullopt;
    const std::size_t end = in.find('\n');
    std::string l(in.substr(0, end));
    in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
    return l;
  };
  for (InputBox box : {InputBox::Text1, InputBox::Text2, InputBox::Text3, InputBox::Text5, InputBox::Text8})
    if (auto l = line()) s.texts[box] = *l;
  if (auto l = line()) {
    s.check = !l->empty() && (*l)[0] == '1';
    for (std::size_t i = 1; i < l->size(); ++i)
      if ((*l)[i] >= '0' && (*l)[i] <= '9') s.seed = s.seed * 10 + static_cast<std::uint32_t>((*l)[i] - '0');
  }
  s.data = std::string(in);
  return s;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

StartOutcome startOnce(const StartInput& in, bool draws) {
  const auto resultsPath = scratch().path() / "Carbon_f.txt";
  std::filesystem::remove(resultsPath);
  std::ofstream(scratch().path() / "f.txt", std::ios::binary | std::ios::trunc) << in.data;

  FuzzWindow window;
  window.inputs = in.texts;
  window.check = in.check;
  window.draws = draws;
  EstimateState state;
  StartOutcome out;
  try {
    const StartReport report = Start(state, window, StartSettings{scratch().dir(), ",", in.seed});
    out.runs = report.runs;
    // A plot whose transect crossed nothing has no run to make.
    const std::size_t runsDue = report.nothingCrossed ? 0 : static_cast<std::size_t>(state.RunCount);
    if (report.runs.size() != runsDue)
      broken(std::to_string(report.runs.size()) + " runs reported for RunCount " + std::to_string(state.RunCount));
    if (report.nothingCrossed && (state.RecordCount != 0 || report.results.carbon1 != 0 || report.results.carbon2 != 0))
      broken("a plot that crossed nothing with records or a stock");
    if (window.results.size() != 7) broken(std::to_string(window.results.size()) + " result boxes set");
    for (const RunRecord& r : report.runs) {
      // Each piece crosses the transect at most once.
      if (r.drawn < state.RecordCount) broken("a run drew fewer pieces than crossings were needed");
      if (!std::isfinite(r.carbon) || !std::isfinite(r.volume) || !std::isfinite(r.surface) || !std::isfinite(r.pieces))
        broken("a run's values are not finite");
    }
  } catch (const Failure& f) {
    out.kind = StartOutcome::Refused;
    out.failure = f.what();
    if (out.failure.empty()) broken("a refusal without a message");
    bool textsUtf8 = isValidUtf8(in.texts.at(InputBox::Text1));
    for (const auto& [box, text] : in.texts) textsUtf8 = textsUtf8 && isValidUtf8(text);
    if (textsUtf8 && !isValidUtf8(out.failure)) broken("refusal message is not UTF-8: " + out.failure);
  } catch (const PieceBoundReached&) {
    out.kind = StartOutcome::Bounded;
  }
  out.results = window.results;

  if (std::filesystem::exists(resultsPath)) {
    if (!in.check) broken("a results file written with Check1 unchecked");
    out.resultsFile = readFile(resultsPath);
    // Whatever ended the estimate, the file holds whole lines: the header and one per finished run.
    if (!out.resultsFile.ends_with("\r\n")) broken("results file ends inside a line");
    std::size_t lines = 0;
    for (std::size_t p = 0; (p = out.resultsFile.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
    if (out.kind == StartOutcome::Finished && lines != out.runs.size() + 1)
      broken("results file has " + std::to_string(lines) + " lines for " + std::to_string(out.runs.size()) + " runs");
  } else if (in.check && out.kind == StartOutcome::Finished) {
    broken("no results file although Check1 is checked");
  }
  return out;
}

}  // namespace

void dataFile(std::string_view bytes) {
  const ReadOutcome o = readAll(std::string(bytes));
  for (const DebrisRecord& r : o.records) {
    if (!std::isfinite(r.D1) || !std::isfinite(r.PieceLen)) broken("a record with a number that is not finite");
    if (!isValidUtf8(r.SpeciesCode)) broken("a species code that is not UTF-8");
  }
  if (o.failure) {
    const std::string& m = *o.failure;
    if (!isValidUtf8(m)) broken("refusal message is not UTF-8: " + m);
    const std::string empty = "Файл данных " + DataName + " не содержит ни одной записи";
    const std::string utf16 = "Файл данных " + DataName + " записан в кодировке UTF-16";
    const std::string results = "Файл данных " + DataName + " — это файл результатов программы";
    const bool wholeFile = m == empty ||
                           (m.starts_with(utf16) && o.records.empty() &&
                            (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) ||
                           (nulRefusal(o) && bytes.find('\0') != std::string_view::npos) ||
                           (m.starts_with(results) && o.records.empty());
    // Every other refusal names its line, and the record where it names one
    // is the one the reading stopped at.
    const std::string line = "Файл данных " + DataName + ", строка ";
    if (!wholeFile) {
      if (!m.starts_with(line)) broken("refusal does not name the line it stopped at: " + m);
      std::size_t i = line.size();
      while (i < m.size() && m[i] >= '0' && m[i] <= '9') ++i;
      if (i == line.size() || m[line.size()] == '0') broken("refusal names no line number: " + m);
      const std::string record = ", запись " + std::to_string(o.records.size() + 1) + ", поле ";
      const std::string anyRecord = ", запись ";
      if (m.compare(i, anyRecord.size(), anyRecord) == 0 && m.compare(i, record.size(), record) != 0)
        broken("refusal names another record than the one it stopped at: " + m);
    }
    if (m == empty && !o.records.empty()) broken("\"no records\" after a record");
  }

  // A final line end, and the kind of line ends, change nothing. Inside
  // quotes a line end is text, so there the second holds only without quotes.
  checkHeader(std::string(bytes), o);

  const ReadOutcome appended = readAll(std::string(bytes) + "\r\n");
  if (appended != o && !nulRefusal(o) && !nulRefusal(appended))
    broken("a final line end changes the reading: " + describe(o) + " / " + describe(appended));
  if (bytes.find('"') == std::string_view::npos) {
    const ReadOutcome lf = readAll(withLfLineEnds(bytes));
    if (lf != o && !nulRefusal(o) && !nulRefusal(lf))
      broken("the kind of line ends changes the reading: " + describe(o) + " / " + describe(lf));
  }

  // The semicolon form of a comma file reads the same records and stops at
  // the same place. Only where the translation is one to one: no quotes,
  // tabs, points or semicolons, and a comma in the first line with content
  // (a first line without one would decide the comma in both).
  if (bytes.find_first_of(std::string_view("\";\t.", 4)) == std::string_view::npos && firstContentHasComma(bytes)) {
    std::string semicolons(bytes);
    std::replace(semicolons.begin(), semicolons.end(), ',', ';');
    const ReadOutcome s = readAll(semicolons);
    const auto location = [](const ReadOutcome& r) { return r.failure ? r.failure->substr(0, r.failure->find(": ")) : ""; };
    if (s.records != o.records || s.failure.has_value() != o.failure.has_value() || location(s) != location(o))
      broken("the semicolon form reads otherwise: " + describe(o) + " / " + describe(s));
  }
}

void paramText(std::string_view text) {
  const std::string quoted = quotedForMessage(text) + " ";
  checkWhole(text, InputBox::Text1, "Поле Text1 («Длина трансекты»)", quoted);
  checkWhole(text, InputBox::Text5, "Поле Text5 («Количество прогонов»)", quoted);
  checkSingle(text, InputBox::Text2, "Поле Text2 («коэффициент для хвойного сухостоя»)", quoted);
  checkSingle(text, InputBox::Text8, "Поле Text8 («коэффициент пересчета в углерод»)", quoted);
}

void start(std::string_view input) {
  const StartInput in = parseStartInput(input);
  const StartOutcome first = startOnce(in, true);
  // A fixed seed gives the same estimate again from a fresh state, also
  // when the window draws nothing.
  const StartOutcome second = startOnce(in, false);
  if (!(first == second)) broken("two Starts with the same seed differ (the second not drawing)");
}

}  // namespace deadwood::fuzz
