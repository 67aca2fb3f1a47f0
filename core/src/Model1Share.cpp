#include "deadwood/detail/Model1Share.h"

namespace deadwood {

double model1Expansion(const EstimateState& st) {
  const double L = st.TransectLen;
  return L * halfPiValue(st.HalfPiRule);
}

float model1Density(const EstimateState& st, const DebrisRecord& rec) {
  float rho = isDeciduous(rec.SpeciesCode, st.Deciduous) ? st.DensDecid : st.DensConifer;
  if (!st.Densities.empty())
    if (const auto own = st.Densities.find(rec.SpeciesCode, rec.Decay)) rho = *own;
  return rho;
}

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

  // Beside the sums, not in them: the record's shares squared.
  st.Carbon1Sq = st.Carbon1Sq + carbon * carbon;
  st.Volume1Sq = st.Volume1Sq + volume * volume;
  st.Surface1Sq = st.Surface1Sq + surface * surface;
  st.Pieces1Sq = st.Pieces1Sq + pieces * pieces;
}

}  // namespace deadwood
