// Synthetic stands of known stock, for the coverage of the intervals
// (coverage.sh):
//   deadwood-bench-stands DIR PLOTS RECORDS L [SEED [LONGEST]]
// writes DIR/plot0001.txt, … : for each plot a stand of its own, pieces
// Poisson in number at random places and directions, the transect of length
// L through the middle of the L × L plot, and the pieces it crosses, whole,
// as the field crew would record them. RECORDS is the expected number of
// records per plot. Prints the stand's stock per hectare, which every plot
// shares: carbon, volume, surface, pieces, with the default coefficients.
//
// The stock is the stand's density, the expected stock of a hectare: 10000 ×
// λ × E[piece], λ pieces per m², each piece as the program takes it (a
// truncated cone, π × S × length / 3, carbon with the coefficients; surface
// π × mean diameter × length). Model 1 estimates just that: a piece of
// length l is crossed by a transect of length L with mean λ × 2lL/π whatever
// its place, so pieces that lie partly outside the plot count as they should.
//
// The sizes come from a discrete distribution, so that E[piece] is an exact
// sum: D1 a whole number of cm, 8..45, weights exp(-(D1 - 8)/10); D2 =
// round(D1 × t), t one of 0.3, 0.5, 0.7, 0.9; the length 0.5..LONGEST m in tenths
// (15 by default),
// weights exp(-(l - 0.5)/3), independent of the diameters; 40 % deciduous.
// Only pieces whose middle lies within half the longest of the
// transect can cross it, and only those are drawn: the same records as from
// a larger area, for less work.

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchData.h"
#include "deadwood/detail/Constants.h"

namespace {

using deadwood::Pi;

constexpr int MinD1 = 8, MaxD1 = 45;
constexpr double Tapers[] = {0.3, 0.5, 0.7, 0.9};
constexpr int MinTenths = 5;  // lengths from 0.5 m
int MaxTenths = 150;          // to 15 m, or the longest asked for
constexpr double Deciduous = 0.4;
// The defaults of the window, in single precision as the program takes them.
constexpr float DensConifer = 0.492f, DensDecid = 0.361f, CarbonFrac = 0.5f;

std::vector<double> d1Weights() {
  std::vector<double> w;
  for (int d = MinD1; d <= MaxD1; ++d) w.push_back(std::exp(-(d - MinD1) / 10.0));
  return w;
}

std::vector<double> lengthWeights() {
  std::vector<double> w;
  for (int t = MinTenths; t <= MaxTenths; ++t) w.push_back(std::exp(-(t - MinTenths) / 30.0));
  return w;
}

int d2Of(int d1, double taper) { return static_cast<int>(std::lround(d1 * taper)); }

// The program's cross-section term and lateral diameter (Mathem).
double crossSection(int d1, int d2) {
  const double r1 = d1 / 200.0, r2 = d2 / 200.0;
  return ((r1 * r1) + (static_cast<double>(d1) * d2) / 40000) + (r2 * r2);
}

struct Stock {
  double carbon = 0, volume = 0, surface = 0, pieces = 0;
};

// The expected stock of one piece: the sizes' probabilities times the
// program's formulas, summed. The length enters each linearly and is
// independent of the rest, so its mean is taken apart.
Stock meanPiece(double& meanLength) {
  const std::vector<double> wd = d1Weights(), wl = lengthWeights();
  double sd = 0, sl = 0;
  for (double w : wd) sd += w;
  for (double w : wl) sl += w;
  meanLength = 0;
  for (int t = MinTenths; t <= MaxTenths; ++t) meanLength += wl[t - MinTenths] / sl * (t / 10.0);
  Stock s;
  for (int d1 = MinD1; d1 <= MaxD1; ++d1)
    for (double taper : Tapers) {
      const double p = wd[d1 - MinD1] / sd / std::size(Tapers);
      const int d2 = d2Of(d1, taper);
      const double cone = Pi * crossSection(d1, d2) / 3;  // m³ per m of length
      const double rho = Deciduous * static_cast<double>(DensDecid) + (1 - Deciduous) * static_cast<double>(DensConifer);
      s.volume += p * cone;
      s.carbon += p * cone * static_cast<double>(CarbonFrac) * rho;
      s.surface += p * Pi * ((d1 + d2) / 200.0);
    }
  s.volume *= meanLength;
  s.carbon *= meanLength;
  s.surface *= meanLength;
  s.pieces = 1;
  return s;
}

void write(const std::filesystem::path& path, const std::vector<deadwood::DebrisRecord>& records) {
  std::ofstream out(path, std::ios::binary);
  out << deadwood::bench::dataFileText(records);
  out.close();
  if (!out) throw std::runtime_error("не удалось записать " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 5) {
      std::cerr << "Использование: deadwood-bench-stands ПАПКА УЧАСТКОВ ЗАПИСЕЙ L [SEED [ДЛИННЕЙШИЙ_М]]\n";
      return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int plots = std::stoi(argv[2]);
    const double records = std::stod(argv[3]);
    const int L = std::stoi(argv[4]);
    const unsigned long long seed = argc > 5 ? std::stoull(argv[5]) : 1;
    if (argc > 6) MaxTenths = static_cast<int>(std::lround(std::stod(argv[6]) * 10));
    if (MaxTenths < MinTenths) throw std::runtime_error("длиннейший фрагмент короче 0,5 м");
    if (plots < 1 || records <= 0 || L < 1) throw std::runtime_error("участков, записей и L должно быть больше 0");

    double meanLength = 0;
    const Stock piece = meanPiece(meanLength);
    // E[records] = λ × 2 E[l] L / π.
    const double lambda = records * Pi / (2 * meanLength * L);  // pieces per m²
    const double reach = MaxTenths / 20.0;                      // half the longest piece
    const double half = L / 2.0;
    const double stripX0 = half - reach, stripY0 = -reach, stripW = 2 * reach, stripH = L + 2 * reach;

    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::poisson_distribution<long> count(lambda * stripW * stripH);
    const std::vector<double> wd = d1Weights(), wl = lengthWeights();
    std::discrete_distribution<int> d1Draw(wd.begin(), wd.end()), lengthDraw(wl.begin(), wl.end());
    std::uniform_int_distribution<int> taperDraw(0, static_cast<int>(std::size(Tapers)) - 1);

    std::filesystem::create_directories(dir);
    for (int plot = 1; plot <= plots; ++plot) {
      std::vector<deadwood::DebrisRecord> crossed;
      // Never an empty file: a plot with no record has no estimate to check.
      while (crossed.empty()) {
        const long n = count(gen);
        for (long i = 0; i < n; ++i) {
          const double x = stripX0 + stripW * unit(gen), y = stripY0 + stripH * unit(gen);
          const double theta = Pi * unit(gen);
          const int d1 = MinD1 + d1Draw(gen);
          const int d2 = d2Of(d1, Tapers[taperDraw(gen)]);
          const double len = (MinTenths + lengthDraw(gen)) / 10.0;
          const bool deciduous = unit(gen) < Deciduous;
          const double dx = len / 2 * std::cos(theta), dy = len / 2 * std::sin(theta);
          const double x1 = x - dx, x2 = x + dx, y1 = y - dy, y2 = y + dy;
          // The program's rule: the ends on either side of x = L/2, and the
          // crossing on the transect, 0..L.
          if (!((x1 < half && x2 > half) || (x1 > half && x2 < half))) continue;
          const double yAt = y1 + (y2 - y1) * (half - x1) / (x2 - x1);
          if (yAt < 0 || yAt > L) continue;
          crossed.push_back({deciduous ? "Л" : "Х", static_cast<double>(d1), static_cast<std::int16_t>(d2), len});
        }
      }
      char name[32];
      std::snprintf(name, sizeof name, "plot%04d.txt", plot);
      write(dir / name, crossed);
    }
    const double perHectare = 10000 * lambda;
    std::printf("%.17g %.17g %.17g %.17g\n", perHectare * piece.carbon, perHectare * piece.volume,
                perHectare * piece.surface, perHectare * piece.pieces);
  } catch (const std::exception& e) {
    std::cerr << "deadwood-bench-stands: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
