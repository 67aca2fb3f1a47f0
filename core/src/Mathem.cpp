#include "deadwood/Mathem.h"

#include <cmath>

#include "deadwood/detail/Constants.h"

namespace deadwood {

void Mathem(EstimateState& st) {
  const DebrisRecord& rec = st.Record;
  const double L = modelLength(st);
  const double d2 = rec.D2Exact ? *rec.D2Exact : rec.D2;

  st.RepFactor = (L * HalfPiRough) / rec.PieceLen;

  const double r1 = rec.D1 / 200;
  const double r2 = d2 / 200;
  const double S = ((r1 * r1) + (rec.D1 * d2) / 40000) + (r2 * r2);

  float rho = isDeciduous(rec.SpeciesCode, st.Deciduous) ? st.DensDecid : st.DensConifer;
  if (!st.Densities.empty())
    if (const auto own = st.Densities.find(rec.SpeciesCode, rec.Decay)) rho = *own;

  double share = st.RepFactor * (Pi * S);
  share = share * rec.PieceLen;
  share = share * static_cast<double>(st.CarbonFrac);
  share = share * static_cast<double>(rho);
  st.Carbon1 = st.Carbon1 + share / 3;
  st.Pieces1 = st.Pieces1 + st.RepFactor;

  // The same expansion for the cone's volume and its lateral surface, taken as
  // the circumference at the mean diameter times the length.
  double volume = st.RepFactor * (Pi * S);
  volume = volume * rec.PieceLen;
  st.Volume1 = st.Volume1 + volume / 3;
  const double meanDiameter = (rec.D1 + d2) / 200;  // m
  double surface = st.RepFactor * (Pi * meanDiameter);
  surface = surface * rec.PieceLen;
  st.Surface1 = st.Surface1 + surface;

  // Beside the sums, not in them: the record's shares squared.
  const double carbonShare = share / 3, volumeShare = volume / 3;
  st.Carbon1Sq = st.Carbon1Sq + carbonShare * carbonShare;
  st.Volume1Sq = st.Volume1Sq + volumeShare * volumeShare;
  st.Surface1Sq = st.Surface1Sq + surface * surface;
  st.Pieces1Sq = st.Pieces1Sq + st.RepFactor * st.RepFactor;
}

Model1Errors model1Errors(const EstimateState& st) {
  const double L = modelLength(st);
  const double L2 = L * L;
  // The same scalings as the figures: the stock times 10000 over L², the
  // pieces times the quotient.
  const auto stock = [&](double squares) { return (std::sqrt(squares) * 10000) / L2; };
  return {stock(st.Carbon1Sq), stock(st.Volume1Sq), stock(st.Surface1Sq), std::sqrt(st.Pieces1Sq) * (10000 / L2)};
}

}  // namespace deadwood
