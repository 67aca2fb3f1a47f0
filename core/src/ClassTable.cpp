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
  guide_.clear();
  guideBits_ = 0;
  guideScale_ = 1;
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

  // About one guide entry per cell; a draw has 24 bits, so more would not help.
  guideBits_ = 0;
  while (guideBits_ < 24 && (std::size_t{1} << guideBits_) < cumulative_.size()) ++guideBits_;
  const std::size_t buckets = std::size_t{1} << guideBits_;
  guideScale_ = static_cast<double>(buckets);
  guide_.assign(buckets + 1, 0);
  std::size_t i = 0;
  for (std::size_t b = 0; b <= buckets; ++b) {
    const double edge = std::ldexp(static_cast<double>(b), -guideBits_);  // exact
    while (i < cumulative_.size() && cumulative_[i] <= edge) ++i;
    guide_[b] = i;
  }
}

std::optional<ClassCell> ClassTable::PickClass(float r) const {
  // The first running sum strictly above r.
  if (cumulative_.empty()) return std::nullopt;
  const double x = r;
  std::size_t lo = 0, hi = cumulative_.size();
  if (x >= 0 && x < 1) {
    // b / 2^guideBits_ <= x < (b + 1) / 2^guideBits_ exactly: scaling by a
    // power of two does not round.
    const auto b = static_cast<std::size_t>(x * guideScale_);
    lo = guide_[b];
    hi = guide_[b + 1];
  }
  // Running sums never decrease, so the range halves without a data-dependent
  // branch: a draw is random, and a mispredicted branch per halving costs more
  // than the compares. "Not x < sum" keeps a NaN choosing nothing, as the scan does.
  std::size_t i = lo;
  if (std::size_t n = hi - lo; n > 0) {
    const double* base = cumulative_.data() + lo;
    while (n > 1) {
      const std::size_t half = n / 2;
      base = !(x < base[half]) ? base + half : base;
      n -= half;
    }
    i = static_cast<std::size_t>(base - cumulative_.data()) + (!(x < *base) ? 1 : 0);
  }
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
