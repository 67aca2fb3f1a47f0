#include "deadwood/ClassTable.h"

#include <algorithm>
#include <cmath>

#include "deadwood/Failure.h"
#include "deadwood/NumberFormat.h"

namespace deadwood {
namespace {

// Class indices are whole numbers held exactly; beyond 2^53 they would not be.
constexpr double LargestClass = 9007199254740992.0;

}  // namespace

RecordClass classOf(const DebrisRecord& rec, double maxLen, const std::string& where) {
  const int s = rec.SpeciesCode == "Л" ? 1 : 2;

  // The first whole number k in 1..MaxLen with PieceLen <= k.
  if (maxLen < 1)
    throw Failure(where + ", поле PieceLen: нет класса длины, все длины отрицательны (" +
                  formatGeneral(rec.PieceLen, ".") + ")");
  const double k = rec.PieceLen <= 1 ? 1 : std::ceil(rec.PieceLen);
  if (!(k <= maxLen) || k > LargestClass)
    throw Failure(where + ", поле PieceLen: " + formatGeneral(rec.PieceLen, ".") + " вне таблицы классов");

  const double d1 = std::nearbyint(rec.D1);  // halves to even
  if (d1 < 0)
    throw Failure(where + ", поле D1: " + formatGeneral(rec.D1, ".") + " меньше -0.5, класс диаметра вне таблицы");
  if (d1 > LargestClass) throw Failure(where + ", поле D1: " + formatGeneral(rec.D1, ".") + " вне таблицы классов");
  if (rec.D2 < 0)
    throw Failure(where + ", поле D2: " + std::to_string(rec.D2) + " отрицательно, класс диаметра вне таблицы");

  return {ClassCell{s, static_cast<std::int64_t>(d1), rec.D2, static_cast<std::int64_t>(k)}, 50 / k};
}

void ClassTable::clear() {
  added_.clear();
  entries_.clear();
  picked_.clear();
  cumulative_.clear();
  totalWeight_ = 0;
}

void ClassTable::add(const ClassCell& cell, double weight) {
  added_.push_back(Entry{cell, weight, 0});
  totalWeight_ = totalWeight_ + weight;
}

void ClassTable::normalise() {
  // A stable sort keeps each cell's weights in record order, so every cell's
  // sum is made of the same additions as when adding record by record.
  std::stable_sort(added_.begin(), added_.end(), [](const Entry& a, const Entry& b) { return a.cell < b.cell; });
  entries_.clear();
  for (const Entry& a : added_) {
    if (entries_.empty() || entries_.back().cell != a.cell) entries_.push_back(Entry{a.cell, 0, 0});
    entries_.back().weight = entries_.back().weight + a.weight;
  }
  added_.clear();
  added_.shrink_to_fit();

  picked_.clear();
  cumulative_.clear();
  double cum = 0;
  for (Entry& e : entries_) {
    // d1 = 0 weighs in the total but is never drawn.
    if (e.cell.d1 < 1) continue;
    e.probability = e.weight / totalWeight_;
    cum = cum + e.probability;
    picked_.push_back(e.cell);
    cumulative_.push_back(cum);
  }
}

std::optional<ClassCell> ClassTable::PickClass(float r) const {
  // The first running sum strictly above r. Running sums never decrease, so
  // the search halves the range without a data-dependent branch: a draw is
  // random, and a mispredicted branch per halving cost more than the compares.
  const double x = r;
  std::size_t n = cumulative_.size();
  if (n == 0) return std::nullopt;
  const double* base = cumulative_.data();
  while (n > 1) {
    const std::size_t half = n / 2;
    base = base[half] <= x ? base + half : base;
    n -= half;
  }
  const std::size_t i = static_cast<std::size_t>(base - cumulative_.data()) + (*base <= x ? 1 : 0);
  if (i == cumulative_.size()) return std::nullopt;
  return picked_[i];
}

const ClassTable::Entry* ClassTable::find(const ClassCell& cell) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), cell,
                             [](const Entry& e, const ClassCell& c) { return e.cell < c; });
  return it != entries_.end() && it->cell == cell ? &*it : nullptr;
}

double ClassTable::ClassWeight(const ClassCell& cell) const {
  const Entry* e = find(cell);
  return e ? e->weight : 0;
}

double ClassTable::ClassProb(const ClassCell& cell) const {
  const Entry* e = find(cell);
  return e ? e->probability : 0;
}

}  // namespace deadwood
