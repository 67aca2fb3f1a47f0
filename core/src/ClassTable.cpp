#include "deadwood/detail/ClassTable.h"

#include <algorithm>
#include <cmath>

#include "deadwood/Failure.h"
#include "deadwood/NumberFormat.h"

namespace deadwood {
namespace {

// Class indices are whole numbers held exactly; beyond 2^53 they would not be.
constexpr double LargestClass = 9007199254740992.0;

}  // namespace

RecordClass classOf(const DebrisRecord& rec, double maxLen, const std::function<std::string()>& where,
                    const DeciduousCodes& deciduous) {
  return classOf(rec, maxLen, where, isDeciduous(rec.SpeciesCode, deciduous) ? 1 : 2);
}

RecordClass classOf(const DebrisRecord& rec, double maxLen, const std::function<std::string()>& where, int s) {

  // The first whole number k in 1..MaxLen with PieceLen <= k.
  if (maxLen < 1)
    throw Failure(where() + ", поле «длина»: нет класса длины, все длины отрицательны (" +
                  formatGeneral(rec.PieceLen, ".") + ")");
  const double k = rec.PieceLen <= 1 ? 1 : std::ceil(rec.PieceLen);
  if (!(k <= maxLen) || k > LargestClass)
    throw Failure(where() + ", поле «длина»: " + formatGeneral(rec.PieceLen, ".") + " вне таблицы классов");

  const double d1 = std::nearbyint(rec.D1);  // halves to even
  if (d1 < 0)
    throw Failure(where() + ", поле D1: " + formatGeneral(rec.D1, ".") + " меньше -0.5, класс диаметра вне таблицы");
  if (d1 > LargestClass) throw Failure(where() + ", поле D1: " + formatGeneral(rec.D1, ".") + " вне таблицы классов");
  if (rec.D2 < 0)
    throw Failure(where() + ", поле D2: " + std::to_string(rec.D2) + " отрицательно, класс диаметра вне таблицы");

  return {ClassCell{s, static_cast<std::int64_t>(d1), rec.D2, static_cast<std::int64_t>(k)}, 50 / k};
}

LargestSizes::LargestSizes(const DebrisRecord& first)
    : MaxD1(first.D1), MaxD2(first.D2), MaxLen(first.PieceLen) {}

void LargestSizes::widen(const DebrisRecord& next) {
  if (MaxD1 < next.D1) MaxD1 = next.D1;
  if (MaxD2 < next.D2) MaxD2 = next.D2;
  if (MaxLen < next.PieceLen) MaxLen = next.PieceLen;
}

LargestSizes LargestSizes::topClasses() const {
  LargestSizes top = *this;
  top.MaxD1 = std::floor(MaxD1) + 1;
  top.MaxD2 = std::floor(MaxD2) + 1;
  top.MaxLen = std::floor(MaxLen) + 1;
  return top;
}

LargestSizes topClassesOf(const std::vector<DebrisRecord>& records) {
  LargestSizes largest(records.at(0));
  for (std::size_t i = 1; i < records.size(); ++i) largest.widen(records[i]);
  return largest.topClasses();
}

int ClassTable::build(std::int64_t count, double maxLen, const std::function<const DebrisRecord&()>& next,
                      const std::function<std::string()>& where, const DeciduousCodes& deciduous) {
  clear();
  int species = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    const RecordClass rc = classOf(next(), maxLen, where, deciduous);
    species = rc.cell.s;
    add(rc.cell, rc.weight);
  }
  normalise();
  return species;
}

int ClassTable::build(std::int64_t count, double maxLen, const std::function<const DebrisRecord&()>& next,
                      const std::function<std::string()>& where,
                      const std::function<int(const DebrisRecord&)>& groupOf) {
  clear();
  int species = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    const DebrisRecord& record = next();
    const RecordClass rc = classOf(record, maxLen, where, groupOf(record));
    species = rc.cell.s;
    add(rc.cell, rc.weight);
  }
  normalise();
  return species;
}

int ClassTable::build(const std::vector<DebrisRecord>& records, double maxLen) {
  std::size_t read = 0;
  return build(
      static_cast<std::int64_t>(records.size()), maxLen, [&]() -> const DebrisRecord& { return records[read++]; },
      [&] { return "запись " + std::to_string(read); });
}

void ClassTable::clear() {
  added_.clear();
  entries_.clear();
  picks_.clear();
  pickCells_.clear();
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

  picks_.clear();
  pickCells_.clear();
  double cum = 0;
  for (Entry& e : entries_) {
    // d1 = 0 weighs in the total but is never drawn.
    if (e.cell.d1 < 1) continue;
    e.probability = e.weight / totalWeight_;
    cum = cum + e.probability;
    const PieceSize size{static_cast<double>(e.cell.d1) / 100, static_cast<double>(e.cell.d2) / 100,
                         static_cast<double>(e.cell.k), e.cell.s, false, {}};
    picks_.push_back(Pick{cum, size});
    pickCells_.push_back(e.cell);
  }

  // Two to four guide entries per cell; a draw has 24 bits, so more would not help.
  guideBits_ = 1;
  while (guideBits_ < 24 && (std::size_t{1} << guideBits_) < 2 * picks_.size()) ++guideBits_;
  const std::size_t buckets = std::size_t{1} << guideBits_;
  guideScale_ = static_cast<double>(buckets);
  guide_.assign(buckets + 1, 0);
  std::size_t i = 0;
  for (std::size_t b = 0; b <= buckets; ++b) {
    const double edge = std::ldexp(static_cast<double>(b), -guideBits_);  // exact
    while (i < picks_.size() && picks_[i].cumulative <= edge) ++i;
    guide_[b] = i;
  }
}

std::optional<ClassCell> ClassTable::PickClass(float r) const {
  const std::size_t i = pickIndex(r);
  if (i == picks_.size()) return std::nullopt;
  return pickCells_[i];
}

std::size_t ClassTable::pickIndex(float r) const {
  // The first running sum strictly above r.
  if (picks_.empty()) return 0;
  const double x = r;
  std::size_t i;
  if (x >= 0 && x < 1) {
    // b / 2^guideBits_ <= x < (b + 1) / 2^guideBits_ exactly: scaling by a
    // power of two does not round. The bucket holds one cell edge or none as
    // a rule, so the first comparison usually ends the walk.
    const auto b = static_cast<std::size_t>(x * guideScale_);
    i = guide_[b];
    const std::size_t hi = guide_[b + 1];
    if (hi - i <= 2) {
      // No cell edge or one, as a rule: two steps without a branch, each past
      // a running sum at or below x, so the varying count is not mispredicted.
      const std::size_t last = picks_.size() - 1;
      i += static_cast<std::size_t>((i < hi) & !(x < picks_[std::min(i, last)].cumulative));
      i += static_cast<std::size_t>((i < hi) & !(x < picks_[std::min(i, last)].cumulative));
    } else if (hi - i <= 8) {
      while (i < hi && !(x < picks_[i].cumulative)) ++i;
    } else {
      // Many small classes crowded into one bucket: halve instead of walking.
      i = static_cast<std::size_t>(std::upper_bound(picks_.begin() + static_cast<std::ptrdiff_t>(i),
                                                    picks_.begin() + static_cast<std::ptrdiff_t>(hi), x,
                                                    [](double v, const Pick& p) { return v < p.cumulative; }) -
                                   picks_.begin());
    }
  } else {
    // Not a draw: the whole range. A NaN chooses nothing, as in the scan.
    i = static_cast<std::size_t>(
        std::upper_bound(picks_.begin(), picks_.end(), x, [](double v, const Pick& p) { return v < p.cumulative; }) -
        picks_.begin());
  }
  return i;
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
