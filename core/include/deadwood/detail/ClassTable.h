#pragma once
// The size-class table of model 2: records weighted by the inverse of their
// length class, so that the simulation draws from the plot's stock rather
// than from what the transect happened to meet.
//
// Only cells that receive weight are kept, in the scan order (s, d1, d2, k
// ascending), with running sums built once by the same additions in the same
// order as a scan over every cell. An empty cell adds nothing to the sum, so
// the first running sum above r is the cell the full scan would choose, while
// memory and time grow with the distinct classes only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "deadwood/DebrisRecord.h"
#include "deadwood/DeciduousCodes.h"

namespace deadwood {

struct ClassCell {
  int s = 0;            // 1 deciduous, 2 conifer
  std::int64_t d1 = 0;  // cm
  std::int64_t d2 = 0;  // cm
  std::int64_t k = 0;   // m, length class
  friend auto operator<=>(const ClassCell&, const ClassCell&) = default;
};

// The cell of a record and its weight 50 / k. maxLen is the top length class;
// where() names the record in the Failure for a class outside the table; it is
// called only then, so a good record builds no message.
struct RecordClass {
  ClassCell cell;
  double weight = 0;
};
RecordClass classOf(const DebrisRecord& record, double maxLen, const std::function<std::string()>& where,
                    const DeciduousCodes& deciduous = defaultDeciduousCodes());
// The same with the record's group s given: 1 deciduous, 2 conifer, 3 and
// above a density of its own (a density table's).
RecordClass classOf(const DebrisRecord& record, double maxLen, const std::function<std::string()>& where, int s);

// The largest sizes of the first pass: the first record's, then each larger
// one that follows.
struct LargestSizes {
  double MaxD1 = 0, MaxD2 = 0, MaxLen = 0;

  explicit LargestSizes(const DebrisRecord& first);
  void widen(const DebrisRecord& next);
  // Each floored, plus 1, which leaves room for the ceiling class of the
  // longest piece: the top classes of the table.
  LargestSizes topClasses() const;
};
// The top classes of records read in this order.
LargestSizes topClassesOf(const std::vector<DebrisRecord>& records);

// A piece's addition to the run's carbon, volume and surface.
struct PieceStock {
  double Carbon = 0, Volume = 0, Surface = 0;
};

class ClassTable {
 public:
  // The table of the second pass: count records, each given in turn by
  // next(), fall in their cells (classOf, with maxLen and where) and add their
  // weights, then the table is normalised. Returns the last record's species
  // (1 or 2), which a run's piece keeps until a draw chooses a cell.
  int build(std::int64_t count, double maxLen, const std::function<const DebrisRecord&()>& next,
            const std::function<std::string()>& where, const DeciduousCodes& deciduous = defaultDeciduousCodes());
  // The same with each record's group from groupOf (see classOf).
  int build(std::int64_t count, double maxLen, const std::function<const DebrisRecord&()>& next,
            const std::function<std::string()>& where, const std::function<int(const DebrisRecord&)>& groupOf);
  // The same for records in memory; where names the record by its number.
  int build(const std::vector<DebrisRecord>& records, double maxLen);

  // Adds a record's weight to its cell (ClassWeight) and to TotalWeight.
  // Cells are summed by normalise().
  void add(const ClassCell& cell, double weight);
  // Sums each cell's weights in the order added, sets ClassProb, and builds
  // the running sums over the cells with d1 >= 1.
  void normalise();
  void clear();

  // The cell for a uniform draw r, or none when r is at or above every sum.
  std::optional<ClassCell> PickClass(float r) const;

  // The piece of PickClass's cell as the run loop sets it: species, the
  // diameters in metres (d / 100) and the length k, formed once per cell.
  struct PieceSize {
    double D1m = 0, D2m = 0, SimLen = 0;
    int Species = 0;
    // What Carbon adds for this piece when it is not clipped (setStocks).
    bool HasStock = false;
    PieceStock Stock;
  };
  // Works out each cell's stock by stockOf, once the coefficients are known;
  // build drops them again.
  template <class StockOf>
  void setStocks(StockOf stockOf) {
    for (Pick& pick : picks_) {
      pick.size.Stock = stockOf(pick.size);
      pick.size.HasStock = true;
    }
  }
  // Null when PickClass chooses none.
  const PieceSize* PickClassSize(float r) const {
    const std::size_t i = pickIndex(r);
    return i < picks_.size() ? &picks_[i].size : nullptr;
  }

  double TotalWeight() const { return totalWeight_; }
  double ClassWeight(const ClassCell& cell) const;
  double ClassProb(const ClassCell& cell) const;
  // Whether some draw can choose a cell.
  bool anyProbability() const { return !picks_.empty() && picks_.back().cumulative > 0; }

  struct Entry {
    ClassCell cell;
    double weight = 0;       // ClassWeight
    double probability = 0;  // ClassProb
  };
  // Every cell that received weight, in scan order (d1 = 0 cells included).
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  const Entry* find(const ClassCell& cell) const;
  // The index of the first running sum above r; picks_.size() for none.
  std::size_t pickIndex(float r) const;

  std::vector<Entry> added_;    // one per record, until normalise()
  std::vector<Entry> entries_;  // one per cell, sorted by cell
  double totalWeight_ = 0;
  // The cells that take part, in scan order, each with the running sum of
  // ClassProb up to it and its piece: side by side, so a pick touches one
  // cache line.
  struct Pick {
    double cumulative = 0;
    PieceSize size;
  };
  std::vector<Pick> picks_;
  std::vector<ClassCell> pickCells_;  // the cell of each of picks_
  // guide_[b]: the first running sum above b / 2^guideBits_, for b 0..2^guideBits_.
  // A draw in [b, b + 1) / 2^guideBits_ has its cell between guide_[b] and
  // guide_[b + 1], as a rule the first or the second, whatever the size of the table.
  std::vector<std::size_t> guide_;
  int guideBits_ = 0;
  double guideScale_ = 1;  // 2^guideBits_
};

}  // namespace deadwood
