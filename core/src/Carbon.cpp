/*
 * Works out the carbon, volume and lateral surface of one piece from its two end diameters and
 * length, and adds them to the running sums in EstimateState. stockOf holds the only formula:
 * setClassStocks hands it to the class table, and both Carbon overloads pass a stock on to
 * addStock, either worked out from the current piece or taken ready from RunAhead.
 */
#include "deadwood/detail/Carbon.h"

#include "deadwood/detail/Constants.h"

namespace deadwood {

PieceStock stockOf(const EstimateState& st, int species, double D1m, double D2m, double SimLen) {
  // From 3 on, the species number picks a density group: 3 is element 0. at() throws for a number
  // past the last group.
  const float rho = species == 1   ? st.DensDecid
                    : species <= 2 ? st.DensConifer
                                   : st.DensityGroups.at(static_cast<std::size_t>(species - 3));

  const double r1 = D1m / 2;
  const double r2 = D2m / 2;
  // (D1m * D2m) / 4 is r1 * r2, so Pi * S * SimLen / 3 is the volume of a truncated cone. Ends of
  // 0.2 and 0.1 give S = 0.01 + 0.005 + 0.0025 = 0.0175.
  const double S = ((r1 * r1) + (D1m * D2m) / 4) + (r2 * r2);

  // The carbon is its own product, not derived from the volume.
  double carbon = Pi * S;
  carbon = carbon * SimLen;
  carbon = carbon * static_cast<double>(st.CarbonFrac);
  carbon = carbon * static_cast<double>(rho);

  const double volume = (Pi * S) * SimLen;

  // A cylinder of the mean diameter: the cone's slant and the end faces are left out.
  const double meanDiameter = (D1m + D2m) / 2;
  return {carbon / 3, volume / 3, (Pi * meanDiameter) * SimLen};
}

void setClassStocks(EstimateState& st) {
  // The densities and the carbon fraction are read from st when the lambda runs, so they must be
  // set by then.
  st.Classes.setStocks([&st](const ClassTable::PieceSize& size) {
    return stockOf(st, size.Species, size.D1m, size.D2m, size.SimLen);
  });
}

void addStock(EstimateState& st, const PieceStock& stock) {
  st.RunCarbon = st.RunCarbon + stock.Carbon;
  st.RunVolume = st.RunVolume + stock.Volume;
  st.RunSurface = st.RunSurface + stock.Surface;
  if (st.SplitByCoefficient) {
    // Indexed by the species number itself, without the shift by 3 that stockOf makes.
    const auto group = static_cast<std::size_t>(st.Piece.Species);
    st.RunVolumeBy[group] = st.RunVolumeBy[group] + stock.Volume;
  }
}

void Carbon(EstimateState& st) {
  const SimPiece& p = st.Piece;
  addStock(st, stockOf(st, p.Species, p.D1m, p.D2m, p.SimLen));
}

void Carbon(EstimateState& st, const RunAhead& ahead) {
  // WholeStock holds only for a piece used whole; otherwise the stock is worked out anew from
  // st.Piece.
  if (!ahead.PieceWhole) return Carbon(st);
  addStock(st, ahead.WholeStock);
}

}  // namespace deadwood
