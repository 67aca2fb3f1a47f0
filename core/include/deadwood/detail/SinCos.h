#pragma once
// Cosine and sine rounded correctly (the double nearest the exact value of the
// double argument), so that a seed gives the same pieces on every platform:
// every platform's maths library rounds some directions its own way.

namespace deadwood {

struct SinCos {
  double sin;
  double cos;
};

// Correctly rounded for every direction Pict draws and every tick direction,
// θ − π/2, i.e. on [−π/2, 2π), as checked there exhaustively. Pure IEEE
// double arithmetic in round-to-nearest: no long double, no fused multiply-add.
// Arguments beyond ±2^20 go to the platform's library.
SinCos sinCos(double x);

// sinCos in two halves, so that a caller can start one direction's and finish
// another's side by side: the argument split (x − n π/2 = j/128 + t, n = 0
// but near a multiple of π/2), then the rest. sinCos(sinCosStart(x)) is
// sinCos(x), bit for bit.
struct SinCosStart {
  double x;      // the argument
  double n;      // the quarter turns taken off
  double tHi, tLo;
  int entry;     // of the table of j/128; negative: for the platform's library
};
SinCosStart sinCosStart(double x);
SinCos sinCos(const SinCosStart& start);

}  // namespace deadwood
