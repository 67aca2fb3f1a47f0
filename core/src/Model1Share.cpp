#include "deadwood/detail/Model1Share.h"

namespace deadwood {

double model1Expansion(const EstimateState& st) {
  const double L = modelLength(st);
  return L * halfPiValue(st.HalfPiRule);
}

float model1Density(const EstimateState& st, const DebrisRecord& rec) {
  float rho = isDeciduous(rec.SpeciesCode, st.Deciduous) ? st.DensDecid : st.DensConifer;
  if (!st.Densities.empty())
    if (const auto own = st.Densities.find(rec.SpeciesCode, rec.Decay)) rho = *own;
  return rho;
}

namespace {

// The record's volume to the bucket of the coefficient its carbon took, by
// the same choice as model1Density's.
void addVolumeByCoefficient(EstimateState& st, double volume) {
  const DebrisRecord& rec = st.Record;
  std::size_t at = isDeciduous(rec.SpeciesCode, st.Deciduous) ? 1 : 0;
  if (!st.Densities.empty())
    if (const auto row = st.Densities.rowFor(rec.SpeciesCode, rec.Decay)) at = 2 + *row;
  if (st.Volume1By.size() < 2 + st.Densities.rows().size()) st.Volume1By.resize(2 + st.Densities.rows().size(), 0);
  st.Volume1By[at] = st.Volume1By[at] + volume;
}

}  // namespace

void addModel1Share(EstimateState& st, const Model1Share& share) {
  // Both factors are exactly 1 for a flat piece and no SEC: the seed's shares
  // stay as they were to the last bit.
  const double tilt = tiltFactor(st.Record.Tilt);
  const double carbon = (share.carbon * tilt) * st.Sec;
  const double volume = (share.volume * tilt) * st.Sec;
  const double surface = (share.surface * tilt) * st.Sec;
  const double pieces = share.pieces * tilt;
  st.Carbon1 = st.Carbon1 + carbon;
  st.Pieces1 = st.Pieces1 + pieces;
  st.Volume1 = st.Volume1 + volume;
  st.Surface1 = st.Surface1 + surface;
  // The volume its carbon is of, tilt and SEC included, by coefficient.
  if (st.SplitByCoefficient) addVolumeByCoefficient(st, volume);

  // Beside the sums, not in them: the record's shares squared.
  st.Carbon1Sq = st.Carbon1Sq + carbon * carbon;
  st.Volume1Sq = st.Volume1Sq + volume * volume;
  st.Surface1Sq = st.Surface1Sq + surface * surface;
  st.Pieces1Sq = st.Pieces1Sq + pieces * pieces;
}

}  // namespace deadwood
