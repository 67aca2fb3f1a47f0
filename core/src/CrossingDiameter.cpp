#include "deadwood/detail/CrossingDiameter.h"

#include "deadwood/detail/Constants.h"
#include "deadwood/detail/Model1Share.h"

namespace deadwood {

void crossingShares(EstimateState& st) {
  const DebrisRecord& rec = st.Record;
  const double d = *rec.Diameter;
  // L·π/2 / l pieces of the plot, each of volume π·r²·l: l cancels.
  const double expansion = model1Expansion(st);
  st.RepFactor = rec.HasLength ? expansion / rec.PieceLen : 0;

  const double r = d / 200;  // m, radius
  Model1Share share;
  share.volume = expansion * (Pi * (r * r));
  double carbon = expansion * (Pi * (r * r));
  carbon = carbon * static_cast<double>(st.CarbonFrac);
  share.carbon = carbon * static_cast<double>(model1Density(st, rec));
  share.surface = expansion * (Pi * (d / 100));
  share.pieces = st.RepFactor;
  addModel1Share(st, share);
}

}  // namespace deadwood
