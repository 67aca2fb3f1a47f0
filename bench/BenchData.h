#pragma once
// Field data for the benchmarks, made up from a fixed seed so that every
// machine measures the same tables and the same runs.

#include <cstdint>
#include <string>
#include <vector>

#include "deadwood/detail/ClassTable.h"
#include "deadwood/DebrisRecord.h"
#include "deadwood/SilentWindow.h"
#include "deadwood/Window.h"

namespace deadwood::bench {

// Records spread uniformly over D1 0.5..60.9 cm, D2 0..60 cm and lengths
// 0.1..30.9 m, both species, the largest of each present: the table has
// MaxD1 = MaxD2 = 61 and MaxLen = 31, most records in a class of their own.
std::vector<DebrisRecord> spreadRecords(int count, std::uint32_t seed);

// A plausible plot: D1 5..50 cm, D2 up to D1, lengths 0.5..10 m (a 100 m
// transect draws some 4 500 pieces per run of 100 records).
std::vector<DebrisRecord> plotRecords(int count, std::uint32_t seed);

// A plot with gross typing errors: plotRecords plus pieces of D1 up to
// 2000 cm, D2 up to 2000 cm and lengths up to 300 m. The full four-dimensional
// table of such a file would have 3 × 2001 × 2001 × 301 cells.
std::vector<DebrisRecord> wideRecords(int count, std::uint32_t seed);

// The records as a data file: Windows-1251, one record per line, CR LF.
std::string dataFileText(const std::vector<DebrisRecord>& records);

// Plots 1..plots of `records` records each, plot i the records of
// plotRecords(records, 1000 + i) (as deadwood-bench-data plots writes them
// one file each), as one table with a plot column.
std::string plotTableText(int plots, int records);

// The class table of the second pass, normalised, with the top classes of
// the first (ClassTable::build, as Start builds it).
ClassTable classTableOf(const std::vector<DebrisRecord>& records);

// The parameters a Start reads, and nothing drawn or shown: the window of a
// headless run. Every operation returns at once. With drawsPlot the estimate
// still makes its drawing calls (and computes their coordinates) for nothing.
class NullWindow : public SilentWindow {
 public:
  NullWindow(std::string dataFileName, int runCount, bool drawsPlot = false, std::string length = "");

  std::string readInput(InputBox box) override;
  bool readCheck() override { return false; }
  bool drawsPlot() const override { return drawsPlot_; }

 private:
  std::string dataFileName_;
  std::string runCount_;
  std::string length_;  // Text1; empty: the window's default
  bool drawsPlot_;
};

}  // namespace deadwood::bench
