#include "DirectionCheck.h"

#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <mutex>
#include <thread>

#include "deadwood/detail/Constants.h"
#include "deadwood/detail/SinCos.h"

namespace deadwood::testing {
namespace {

// MPFR's sine and cosine rounded to the nearest double.
class Exact {
 public:
  Exact() {
    mpfr_inits2(53, x_, sin_, cos_, static_cast<mpfr_ptr>(nullptr));
  }
  ~Exact() { mpfr_clears(x_, sin_, cos_, static_cast<mpfr_ptr>(nullptr)); }
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;

  SinCos of(double x) {
    mpfr_set_d(x_, x, MPFR_RNDN);  // exact: 53 bits hold any double
    mpfr_sin_cos(sin_, cos_, x_, MPFR_RNDN);
    return {mpfr_get_d(sin_, MPFR_RNDN), mpfr_get_d(cos_, MPFR_RNDN)};
  }

 private:
  mpfr_t x_, sin_, cos_;
};

std::string hex(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

double argumentOf(std::uint32_t k, Argument which) {
  // As the generator gives a draw and Pict turns it into a direction.
  const float r = static_cast<float>(k) * 0x1p-24f;
  const double theta = static_cast<double>(r) * TwoPi;
  return which == Argument::Direction ? theta : theta - Pi / 2;
}

std::vector<std::string> mismatches(Argument which, std::uint32_t first, std::uint32_t stride,
                                    const std::vector<std::uint32_t>& extra) {
  constexpr std::uint32_t Draws = 1u << 24;
  constexpr std::size_t Shown = 10;
  std::vector<std::string> found;
  std::mutex guard;
  auto check = [&](Exact& exact, std::uint32_t k) {
    const double x = argumentOf(k, which);
    const SinCos ours = sinCos(x), truth = exact.of(x);
    for (int f = 0; f < 2; ++f) {
      const double o = f ? ours.cos : ours.sin, t = f ? truth.cos : truth.sin;
      if (same(o, t)) continue;
      std::lock_guard lock(guard);
      if (found.size() < Shown)
        found.push_back("k=" + std::to_string(k) + " x=" + hex(x) + (f ? " cos" : " sin") + " ours " + hex(o) +
                        " exact " + hex(t));
    }
  };

  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      Exact exact;
      for (std::uint64_t k = first + std::uint64_t{w} * stride; k < Draws; k += std::uint64_t{workers} * stride)
        check(exact, static_cast<std::uint32_t>(k));
      for (std::size_t i = w; i < extra.size(); i += workers) check(exact, extra[i]);
      mpfr_free_cache();
    });
  for (auto& t : threads) t.join();
  return found;
}

}  // namespace deadwood::testing
