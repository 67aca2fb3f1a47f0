#include "deadwood/detail/SinCos.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

// x is split as a + t with a = j/128 from a table of sin a and cos a in
// double-double, |t| <= 1/256; sin(a + t) = sin a + sin a (cos t − 1) +
// cos a sin t, and the like for the cosine, carries the products with the
// table in double-double and the small rest in double: about 2^-67 of the
// result. The table spans the directions and ticks, [−π/2, 2π], so there t
// is x − j/128 exactly and x needs no reduction by π/2. Near a multiple of
// π/2, where the sine or the cosine is small, and beyond the table, x is
// first reduced by n π/2 to r, |r| <= π/4, and r split so; that keeps every
// digit of a small result. When the rounding is left in doubt (about one
// direction in a thousand), a slower evaluation in double-double throughout,
// about 2^-100, decides.
//
// Every step is a single IEEE operation in round-to-nearest. The exact
// products and sums are built from plain operations (Dekker's splitting), so
// a compiler that fused a multiply and an add would break them: the build
// turns contraction off.

namespace deadwood {
namespace {

// Two doubles worked on together, lane by lane, each lane an IEEE double
// operation of its own (two SIMD lanes where the compiler has them).
#if defined(__GNUC__)
typedef double Pair __attribute__((vector_size(16)));
inline Pair pairOf(const double (&v)[2]) { return Pair{v[0], v[1]}; }
inline Pair both(double v) { return Pair{v, v}; }
inline Pair magnitude(Pair v) {
  typedef std::uint64_t Bits __attribute__((vector_size(16)));
  return reinterpret_cast<Pair>(reinterpret_cast<Bits>(v) & ~(Bits{1, 1} << 63));
}
// Whether hi + lo rounds to hi whatever lo's error up to allowance, in both lanes.
inline bool settledBoth(Pair hi, Pair lo, Pair allowance) {
  const auto ok = (hi + (lo + allowance) == hi) & (hi + (lo - allowance) == hi);
  return (ok[0] & ok[1]) != 0;
}
#else
struct Pair {
  double v[2];
  double operator[](int i) const { return v[i]; }
  friend Pair operator+(Pair a, Pair b) { return {{a.v[0] + b.v[0], a.v[1] + b.v[1]}}; }
  friend Pair operator-(Pair a, Pair b) { return {{a.v[0] - b.v[0], a.v[1] - b.v[1]}}; }
  friend Pair operator*(Pair a, Pair b) { return {{a.v[0] * b.v[0], a.v[1] * b.v[1]}}; }
};
inline Pair pairOf(const double (&v)[2]) { return {{v[0], v[1]}}; }
inline Pair both(double v) { return {{v, v}}; }
inline Pair magnitude(Pair a) { return {{std::fabs(a.v[0]), std::fabs(a.v[1])}}; }
inline bool settledBoth(Pair hi, Pair lo, Pair allowance) {
  const Pair up = hi + (lo + allowance), down = hi + (lo - allowance);
  return (up[0] == hi[0]) & (down[0] == hi[0]) & (up[1] == hi[1]) & (down[1] == hi[1]);
}
#endif

// Unevaluated sum hi + lo with |lo| <= ulp(hi) / 2 (after normalising).
struct DD {
  double hi, lo;
};

// Exact sum, valid when |a| >= |b| or a == 0.
constexpr DD fastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Exact sum, any order of magnitude.
constexpr DD twoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a = hi + lo, each half with at most 26 significant bits, so that the
// products of halves are exact.
struct Halves {
  double hi, lo;
};

constexpr Halves split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// Exact product from the halves of both factors.
constexpr double productError(double p, Halves a, Halves b) {
  return ((a.hi * b.hi - p) + a.hi * b.lo + a.lo * b.hi) + a.lo * b.lo;
}

constexpr DD twoProd(double a, double b) {
  const double p = a * b;
  return {p, productError(p, split(a), split(b))};
}

constexpr DD add(DD a, DD b) {
  DD s = twoSum(a.hi, b.hi);
  const DD t = twoSum(a.lo, b.lo);
  s = fastTwoSum(s.hi, s.lo + t.hi);
  return fastTwoSum(s.hi, s.lo + t.lo);
}

constexpr DD negate(DD a) { return {-a.hi, -a.lo}; }

constexpr DD mul(DD a, DD b) {
  const DD p = twoProd(a.hi, b.hi);
  return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// a / q for a whole number q.
constexpr DD divide(DD a, double q) {
  const double q1 = a.hi / q;
  const DD p = twoProd(q1, q);
  return fastTwoSum(q1, (((a.hi - p.hi) - p.lo) + a.lo) / q);
}

constexpr DD One{1, 0};

// Taylor series for |r| <= π/4 + a little, nested from the last term:
// the first omitted term is below 2^-110 of the sum.
constexpr DD sinSeries(DD r) {
  const DD r2 = mul(r, r);
  DD p = One;
  for (int k = 13; k >= 1; --k) p = add(One, negate(divide(mul(r2, p), (2.0 * k) * (2.0 * k + 1))));
  return mul(r, p);
}

constexpr DD cosSeries(DD r) {
  const DD r2 = mul(r, r);
  DD p = One;
  for (int k = 14; k >= 1; --k) p = add(One, negate(divide(mul(r2, p), (2.0 * k - 1) * (2.0 * k))));
  return p;
}

// The true π/2 = C1 + C2 + C3 + C4 to about 2^-160 (the program's rounded π
// enters only through the argument); C1, C2 and C3 have 33 significant bits,
// so n × Ci is exact for the small n of the reduction.
constexpr double C1 = 0x1.921fb544p+0;
constexpr double C2 = 0x1.0b4611a6p-34;
constexpr double C3 = 0x1.3198a2ep-69;
constexpr double C4 = 0x1.b839a252049c1p-104;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// Adding and subtracting 1.5 × 2^52 rounds to a whole number, ties to even.
constexpr double Shifter = 0x1.8p52;

constexpr double nearestWhole(double v) { return (v + Shifter) - Shifter; }

constexpr int Steps = 128;  // table spacing 1/128
// Unreduced, j from round(−π/2 × 128) to round(2π × 128), with a step to spare.
constexpr int Low = -202, High = 805;
// Within this of a multiple of π/2 the reduction comes first: beyond it the
// small one of sin a and cos a is above 2.5/128, five times any cos a · t, so
// the fast path's sums stay exact and its error relative to the result.
constexpr double NearAxis = 3.0 / Steps;

// Lane 0 carries the sine, lane 1 the cosine: sin(a + t) = sin a + cos a · t + …
// and cos(a + t) = cos a + (−sin a) · t + …, one form with the signs folded
// into the table, so both are the same operations on a pair of doubles.
// Negating is exact and rounding symmetric, so each lane's value is that of
// its own formula evaluated alone.
struct Entry {
  double base[2];        // sin a, cos a (leading parts)
  double baseLo[2];      // their trailing parts
  double slope[2];       // cos a, −sin a
  double slopeLo[2];     // their trailing parts
  double slopeHi26[2];   // the halves of slope, for the exact products
  double slopeLo26[2];
};

// x − n π/2 in double-double, n whole and small.
constexpr DD reduced(double x, double n) {
  DD r{x - n * C1, 0};
  r = add(r, {-(n * C2), 0});
  r = add(r, {-(n * C3), 0});
  return add(r, negate(twoProd(n, C4)));
}

// sin a and cos a in double-double, for the table: reduced, the series, and
// the quadrant.
constexpr DD tableSinCos(double a, bool cosine) {
  const double n = nearestWhole(a * TwoOverPi);
  const DD r = reduced(a, n);
  const DD s = sinSeries(r), c = cosSeries(r);
  const int q = ((static_cast<int>(n) % 4) + 4 + (cosine ? 1 : 0)) % 4;
  return q == 0 ? s : q == 1 ? c : q == 2 ? negate(s) : negate(c);
}

// Every j of the unreduced range, which holds the reduced one.
constexpr std::array<Entry, High - Low + 1> makeTable() {
  std::array<Entry, High - Low + 1> table{};
  for (int j = Low; j <= High; ++j) {
    const double a = static_cast<double>(j) / Steps;
    const DD s = tableSinCos(a, false), c = tableSinCos(a, true);
    const Halves ch = split(c.hi), sh = split(-s.hi);
    table[static_cast<std::size_t>(j - Low)] = {
        {s.hi, c.hi}, {s.lo, c.lo}, {c.hi, -s.hi}, {c.lo, -s.lo}, {ch.hi, sh.hi}, {ch.lo, sh.lo}};
  }
  return table;
}

constexpr std::array<Entry, High - Low + 1> Table = makeTable();

// Flips the sign of v where mask is the sign bit.
double flip(double v, std::uint64_t mask) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) ^ mask); }

// sin x and cos x from s = sin r, c = cos r, x = r + q π/2: as q counts up,
// sin x is s, c, −s, −c and cos x is c, −s, −c, s. Without branches: q is as
// good as random.
SinCos byQuadrant(int q, double s, double c) {
  const std::uint64_t swap = std::uint64_t{0} - static_cast<std::uint64_t>(q & 1);
  const std::uint64_t sb = std::bit_cast<std::uint64_t>(s), cb = std::bit_cast<std::uint64_t>(c);
  const double a = std::bit_cast<double>((sb & ~swap) | (cb & swap));
  const double b = std::bit_cast<double>((cb & ~swap) | (sb & swap));
  const std::uint64_t sinSign = static_cast<std::uint64_t>(q & 2) << 62;
  const std::uint64_t cosSign = static_cast<std::uint64_t>((q + 1) & 2) << 62;
  return {flip(a, sinSign), flip(b, cosSign)};
}

// The same for the pair (sin r, cos r): the lanes exchanged for odd q and the
// signs flipped, by masks from a table of the four quadrants.
#if defined(__GNUC__)
typedef std::uint64_t PairBits __attribute__((vector_size(16)));
struct QuadrantMasks {
  PairBits exchange, sign;
};
constexpr std::uint64_t All = ~std::uint64_t{0}, Sign = std::uint64_t{1} << 63;
constexpr QuadrantMasks Quadrants[4] = {
    {{0, 0}, {0, 0}}, {{All, All}, {0, Sign}}, {{0, 0}, {Sign, Sign}}, {{All, All}, {Sign, 0}}};

SinCos byQuadrant(int q, Pair sc) {
  const QuadrantMasks& m = Quadrants[q & 3];
  const auto bits = reinterpret_cast<PairBits>(sc);
  const auto exchanged = reinterpret_cast<PairBits>(Pair{sc[1], sc[0]});
  const auto v = reinterpret_cast<Pair>(((bits & ~m.exchange) | (exchanged & m.exchange)) ^ m.sign);
  return {v[0], v[1]};
}
#else
SinCos byQuadrant(int q, Pair sc) { return byQuadrant(q, sc[0], sc[1]); }
#endif

// Reduction and series in double-double throughout.
[[gnu::noinline]] SinCos accurate(double x) {
  const double n = nearestWhole(x * TwoOverPi);
  const DD r = reduced(x, n);
  const DD s = sinSeries(r), c = cosSeries(r);
  // A direction still in doubt at 2^-100 would need more digits; the
  // exhaustive check over every direction finds none.
  return byQuadrant(static_cast<int>(n), s.hi, c.hi);
}

}  // namespace

namespace {

// The two halves, inlined into sinCos(double) as into each public half.
[[gnu::always_inline]] inline SinCosStart reduce(double x) {
  if (!(std::fabs(x) <= 0x1p20)) return {x, 0, 0, 0, -1};

  // r = rh + rl = x − n π/2. x − n C1 is exact (n C1 is exact and close to x).
  const double n = nearestWhole(x * TwoOverPi);
  const double rh = x - n * C1;
  if (std::fabs(rh) >= NearAxis && x >= static_cast<double>(Low) / Steps && x <= static_cast<double>(High) / Steps) {
    // t = x − j/128 is exact: j/128 is a multiple of x's last place and within 1/256 of x.
    const double jd = nearestWhole(x * Steps);
    return {x, 0, x - jd / Steps, 0, static_cast<int>(jd) - Low};
  }
  const DD r = twoSum(rh, -(n * C2));
  const double rl = (r.lo - n * C3) - n * C4;

  // r = j/128 + t; r.hi − j/128 is exact, being within a factor 2 of j/128.
  const double jd = nearestWhole(r.hi * Steps);
  const DD t = twoSum(r.hi - jd / Steps, rl);
  return {x, n, t.hi, t.lo, static_cast<int>(jd) - Low};
}

[[gnu::always_inline]] inline SinCos finish(const SinCosStart& start) {
  const double x = start.x;
  if (start.entry < 0) return {std::sin(x), std::cos(x)};
  const Entry& e = Table[static_cast<std::size_t>(start.entry)];

  // cos t − 1 and sin t − t, |t| <= 2^-8, from the leading part of t: the
  // rest of t is below 2^-53 of it and enters only the linear terms. The
  // first terms left out are below 2^-79 of the result.
  const double th = start.tHi, tl = start.tLo;
  const Halves tHalves = split(th);
  const double t2 = th * th;
  const double cosM1 = t2 * (-0.5 + t2 * (1.0 / 24 + t2 * (-1.0 / 720)));
  const double sinMt = (th * t2) * (-1.0 / 6 + t2 * (1.0 / 120 + t2 * (-1.0 / 5040)));
  const double rest = sinMt + tl;  // sin t − t.hi

  // sin r = sin a + cos a · t.hi + [sin a (cos t − 1) + cos a (sin t − t.hi)]
  // cos r = cos a − sin a · t.hi + [cos a (cos t − 1) − sin a (sin t − t.hi)]
  // both at once, lane 0 and lane 1, the exact product's error from the halves.
  const Pair base = pairOf(e.base), slope = pairOf(e.slope);
  const Pair thBoth = both(th);
  const Pair p = slope * thBoth;
  const Pair tHi = both(tHalves.hi), tLo = both(tHalves.lo);
  const Pair sHi = pairOf(e.slopeHi26), sLo = pairOf(e.slopeLo26);
  const Pair pErr = ((sHi * tHi - p) + sHi * tLo + sLo * tHi) + sLo * tLo;
  // |sin a| >= 2 |cos a · t| unless a = 0, and the like for the cosine.
  const Pair hi0 = base + p;
  const Pair lo0 = p - (hi0 - base);
  const Pair rest2 = ((base * both(cosM1) + slope * both(rest)) + (pairOf(e.baseLo) + pErr)) + pairOf(e.slopeLo) * thBoth;
  const Pair sum = lo0 + rest2;
  const Pair hi = hi0 + sum;
  const Pair lo = sum - (hi - hi0);

  // Whether hi + lo, off the exact value by less than 2^-67 |hi|, rounds to
  // hi whatever that error is, in both lanes. The allowance is four times the
  // error bound, so the roundings of lo ± allowance cannot cross a boundary unseen.
  constexpr double FastError = 0x1p-65;
  const Pair allowance = both(FastError) * magnitude(hi);
  // One branch for both, taken about once in a thousand calls.
  if (!settledBoth(hi, lo, allowance)) return accurate(x);
  return byQuadrant(static_cast<int>(start.n), hi);
}

}  // namespace

SinCosStart sinCosStart(double x) { return reduce(x); }
SinCos sinCos(const SinCosStart& start) { return finish(start); }
SinCos sinCos(double x) { return finish(reduce(x)); }

}  // namespace deadwood
