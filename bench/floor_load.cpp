// The floor of a piece (five block draws and one sincos) for a number of
// pieces, as a program: run once alone and once per core at the same time,
// it tells how much the machine speeds up work that shares nothing.
// Usage: deadwood-bench-floor PIECES; prints the seconds it took.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "deadwood/detail/Constants.h"
#include "deadwood/Random.h"

int main(int argc, char** argv) {
  const long long pieces = argc > 1 ? std::atoll(argv[1]) : 100000000;
  deadwood::Uniform u;
  u.seed(1);
  double sum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long long i = 0; i < pieces; ++i) {
    const float r = u.next(), x = u.next(), y = u.next();
    const double theta = static_cast<double>(u.next()) * deadwood::TwoPi;
    const float exchange = u.next();
    double s, c;
    ::sincos(theta, &s, &c);
    sum += r + x + y + exchange + s + c;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f %g\n", seconds, sum);
  return 0;
}
