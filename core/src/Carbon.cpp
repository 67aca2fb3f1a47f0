#include "deadwood/Carbon.h"

#include "deadwood/Constants.h"

namespace deadwood {

void Carbon(EstimateState& st) {
  const SimPiece& p = st.Piece;
  const float rho = p.Species == 1 ? st.DensDecid : st.DensConifer;

  const double r1 = p.D1m / 2;
  const double r2 = p.D2m / 2;
  const double S = ((r1 * r1) + (p.D1m * p.D2m) / 4) + (r2 * r2);

  // The carbon is its own product, not derived from the volume.
  double carbon = Pi * S;
  carbon = carbon * p.SimLen;
  carbon = carbon * static_cast<double>(st.CarbonFrac);
  carbon = carbon * static_cast<double>(rho);
  st.RunCarbon = st.RunCarbon + carbon / 3;

  const double volume = (Pi * S) * p.SimLen;
  st.RunVolume = st.RunVolume + volume / 3;

  // A cylinder of the mean diameter: the cone's slant and the end faces are left out.
  const double meanDiameter = (p.D1m + p.D2m) / 2;
  st.RunSurface = st.RunSurface + (Pi * meanDiameter) * p.SimLen;
}

}  // namespace deadwood
