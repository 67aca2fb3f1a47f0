#include "deadwood/Random.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <chrono>
#include <ctime>

namespace deadwood {
namespace {

constexpr int N = BlockTwister::BlockSize;
constexpr int M = 397;
constexpr std::uint32_t Upper = 0x80000000u;
constexpr std::uint32_t Lower = 0x7fffffffu;
constexpr std::uint32_t Matrix = 0x9908b0dfu;

// One word of the twist from the upper bit of one word, the lower bits of the
// next and the word M places on. No branch on the low bit: a mask.
inline std::uint32_t twisted(std::uint32_t self, std::uint32_t next, std::uint32_t far) {
  const std::uint32_t y = (self & Upper) | (next & Lower);
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & Matrix);
}

inline std::uint32_t tempered(std::uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

}  // namespace

void BlockTwister::seed(std::uint32_t s) {
  state_[0] = s;
  for (int i = 1; i < N; ++i) {
    const std::uint32_t prev = state_[i - 1];
    state_[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
  }
}

// In place, in three loops so that no index wraps: the words M places on are
// still the old ones for the first N - M words and already the new ones after.
void BlockTwister::twist() {
  std::uint32_t* x = state_;
  for (int i = 0; i < N - M; ++i) x[i] = twisted(x[i], x[i + 1], x[i + M]);
  for (int i = N - M; i < N - 1; ++i) x[i] = twisted(x[i], x[i + 1], x[i + M - N]);
  x[N - 1] = twisted(x[N - 1], x[0], x[M - 1]);
}

void BlockTwister::nextBlock(std::uint32_t (&words)[BlockSize]) {
  twist();
  for (int i = 0; i < N; ++i) words[i] = tempered(state_[i]);
}

// Below 2^24, so the conversion through a signed int is exact, as is the
// scaling by a power of two.
void Uniform::convert(const std::uint32_t (&words)[BlockTwister::BlockSize], float (&draws)[BlockTwister::BlockSize]) {
  for (int i = 0; i < BlockTwister::BlockSize; ++i)
    draws[i] = static_cast<float>(static_cast<std::int32_t>(words[i] >> 8)) * 0x1p-24f;
}

void Uniform::refill() {
  if (aheadMade_) {
    std::copy(std::begin(ahead_), std::end(ahead_), std::begin(draws_));
    aheadMade_ = false;
  } else {
    alignas(64) std::uint32_t words[BlockTwister::BlockSize];
    twister_.nextBlock(words);
    convert(words, draws_);
  }
  next_ = 0;
}

// A peek past the end of the current block makes the next one now; refill
// then takes it instead of twisting again, so the stream is unchanged.
float Uniform::peekAhead(int at) {
  if (!aheadMade_) {
    alignas(64) std::uint32_t words[BlockTwister::BlockSize];
    twister_.nextBlock(words);
    convert(words, ahead_);
    aheadMade_ = true;
  }
  return ahead_[at];
}

std::uint32_t seedFromTimeOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  const double fraction = duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
  return std::bit_cast<std::uint32_t>(static_cast<float>(seconds));
}

}  // namespace deadwood
