#include "deadwood/Mathem.h"

#include <cmath>

#include "deadwood/detail/Constants.h"
#include "deadwood/detail/CrossingDiameter.h"
#include "deadwood/detail/Model1Share.h"

namespace deadwood {

void Mathem(EstimateState& st) {
  const DebrisRecord& rec = st.Record;
  if (rec.Diameter) return crossingShares(st);
  const double d2 = rec.D2Exact ? *rec.D2Exact : rec.D2;

  st.RepFactor = model1Expansion(st) / rec.PieceLen;

  const double r1 = rec.D1 / 200;
  const double r2 = d2 / 200;
  const double S = ((r1 * r1) + (rec.D1 * d2) / 40000) + (r2 * r2);

  const float rho = model1Density(st, rec);

  double share = st.RepFactor * (Pi * S);
  share = share * rec.PieceLen;
  share = share * static_cast<double>(st.CarbonFrac);
  share = share * static_cast<double>(rho);

  // The same expansion for the cone's volume and its lateral surface, taken as
  // the circumference at the mean diameter times the length.
  double volume = st.RepFactor * (Pi * S);
  volume = volume * rec.PieceLen;
  const double meanDiameter = (rec.D1 + d2) / 200;  // m
  double surface = st.RepFactor * (Pi * meanDiameter);
  surface = surface * rec.PieceLen;
  addModel1Share(st, {share / 3, volume / 3, surface, st.RepFactor});
}

Model1Errors model1Errors(const EstimateState& st) {
  const double L = modelLength(st);
  const double L2 = L * L;
  // The same scalings as the figures: the stock times 10000 over L², the
  // pieces times the quotient.
  const auto stock = [&](double squares) { return (std::sqrt(squares) * 10000) / L2; };
  const double pieces = st.EveryLength ? std::sqrt(st.Pieces1Sq) * (10000 / L2) : std::nan("");
  return {stock(st.Carbon1Sq), stock(st.Volume1Sq), stock(st.Surface1Sq), pieces};
}

}  // namespace deadwood
