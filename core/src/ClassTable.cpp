#include "deadwood/ClassTable.h"

#include <algorithm>

namespace deadwood {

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
  // The first running sum strictly above r.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), static_cast<double>(r));
  if (it == cumulative_.end()) return std::nullopt;
  return picked_[static_cast<std::size_t>(it - cumulative_.begin())];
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
