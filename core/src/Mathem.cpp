#include "deadwood/Mathem.h"

#include "deadwood/Constants.h"

namespace deadwood {

void Mathem(EstimateState& st) {
  const DebrisRecord& rec = st.Record;
  const double L = st.TransectLen;
  const double d2 = rec.D2;

  st.RepFactor = (L * HalfPiRough) / rec.PieceLen;

  const double r1 = rec.D1 / 200;
  const double r2 = d2 / 200;
  const double S = ((r1 * r1) + (rec.D1 * d2) / 40000) + (r2 * r2);

  const float rho = rec.SpeciesCode == "Л" ? st.DensDecid : st.DensConifer;

  double share = st.RepFactor * (Pi * S);
  share = share * rec.PieceLen;
  share = share * static_cast<double>(st.CarbonFrac);
  share = share * static_cast<double>(rho);
  st.Carbon1 = st.Carbon1 + share / 3;
  st.Pieces1 = st.Pieces1 + st.RepFactor;
}

}  // namespace deadwood
