#include "BenchData.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "deadwood/Boxes.h"

namespace deadwood::bench {
namespace {

// Whole numbers from the generator's raw output: std::uniform_int_distribution
// differs between standard libraries, this does not.
class Draws {
 public:
  explicit Draws(std::uint32_t seed) : gen_(seed) {}
  int between(int lo, int hi) { return lo + static_cast<int>(gen_() % static_cast<std::uint32_t>(hi - lo + 1)); }
  const char* species() { return gen_() % 2 ? "Л" : "Х"; }

 private:
  std::mt19937 gen_;
};

// Tenths as a double: the quotient is correctly rounded, so it is the value
// the reader gets from the text "n.d".
double tenths(int t) { return t / 10.0; }

DebrisRecord record(const char* species, int d1Tenths, int d2, int lenTenths) {
  return DebrisRecord{species, tenths(d1Tenths), static_cast<std::int16_t>(d2), tenths(lenTenths)};
}

void appendTenths(std::string& out, double value) {
  const long t = std::lround(value * 10);
  out += std::to_string(t / 10);
  out += '.';
  out += static_cast<char>('0' + t % 10);
}

}  // namespace

std::vector<DebrisRecord> spreadRecords(int count, std::uint32_t seed) {
  Draws draw(seed);
  std::vector<DebrisRecord> out;
  out.push_back(record("Х", 609, 60, 309));
  while (static_cast<int>(out.size()) < count)
    out.push_back(record(draw.species(), draw.between(5, 609), draw.between(0, 60), draw.between(1, 309)));
  return out;
}

std::vector<DebrisRecord> plotRecords(int count, std::uint32_t seed) {
  Draws draw(seed);
  std::vector<DebrisRecord> out;
  while (static_cast<int>(out.size()) < count) {
    const int d1 = draw.between(50, 500);
    out.push_back(record(draw.species(), d1, draw.between(0, d1 / 10), draw.between(5, 100)));
  }
  return out;
}

std::vector<DebrisRecord> wideRecords(int count, std::uint32_t seed) {
  std::vector<DebrisRecord> out = plotRecords(count, seed);
  Draws draw(seed + 1);
  // One record in 50 mistyped, the largest of them at the very top.
  for (std::size_t i = 0; i < out.size(); i += 50)
    out[i] = record(draw.species(), draw.between(600, 20000), draw.between(0, 2000), draw.between(100, 3000));
  out.back() = record("Л", 20000, 2000, 3000);
  return out;
}

std::string dataFileText(const std::vector<DebrisRecord>& records) {
  std::string out;
  for (const DebrisRecord& r : records) {
    out += r.SpeciesCode == "Л" ? "\xCB" : "\xD5";  // Л, Х in Windows-1251
    out += ',';
    appendTenths(out, r.D1);
    out += ',';
    out += std::to_string(r.D2);
    out += ',';
    appendTenths(out, r.PieceLen);
    out += "\r\n";
  }
  return out;
}

std::string plotTableText(int plots, int records) {
  std::string out = "plot,code,D1,D2,length\r\n";
  for (int i = 1; i <= plots; ++i) {
    const std::string plot = std::to_string(i) + ",";
    const std::string rows = dataFileText(plotRecords(records, static_cast<std::uint32_t>(1000 + i)));
    for (std::size_t at = 0; at < rows.size();) {
      const std::size_t end = rows.find('\n', at) + 1;
      out += plot;
      out.append(rows, at, end - at);
      at = end;
    }
  }
  return out;
}

ClassTable classTableOf(const std::vector<DebrisRecord>& records) {
  ClassTable table;
  table.build(records, topClassesOf(records).MaxLen);
  return table;
}

NullWindow::NullWindow(std::string dataFileName, int runCount, bool drawsPlot, std::string length)
    : dataFileName_(std::move(dataFileName)),
      runCount_(std::to_string(runCount)),
      length_(std::move(length)),
      drawsPlot_(drawsPlot) {}

std::string NullWindow::readInput(InputBox box) {
  if (box == InputBox::Text4) return dataFileName_;
  if (box == InputBox::Text5) return runCount_;
  if (box == InputBox::Text1 && !length_.empty()) return length_;
  return entry(box).defaultText;
}

}  // namespace deadwood::bench
