#pragma once
#include <cstdint>

namespace deadwood {

// The 32-bit Mersenne Twister (the stream of std::mt19937, seeded the same
// way), made a whole state of 624 words at a time: the twist and the tempering
// are then plain loops over arrays, which the compiler vectorises, instead of
// a branch and an index check per word.
class BlockTwister {
 public:
  static constexpr int BlockSize = 624;

  explicit BlockTwister(std::uint32_t seed = 5489u) { this->seed(seed); }
  void seed(std::uint32_t s);
  // The next BlockSize words of the stream.
  void nextBlock(std::uint32_t (&words)[BlockSize]);

 private:
  void twist();
  alignas(64) std::uint32_t state_[BlockSize];
};

// Uniform single-precision draws in [0, 1): 24 random bits of the twister's
// word, so a seed gives the same draws on every machine and a draw is never 1.
// The draws of a block are converted together and handed out one by one.
class Uniform {
 public:
  Uniform() { seed(5489u); }
  void seed(std::uint32_t s) {
    twister_.seed(s);
    next_ = BlockTwister::BlockSize;
    aheadMade_ = false;
  }
  float next() {
    if (next_ == BlockTwister::BlockSize) refill();
    return draws_[next_++];
  }
  // The draw that next() will give after `skip` more draws, without taking
  // any: the stream stays as it was. skip below BlockSize.
  float peek(int skip) {
    const int at = next_ + skip;
    if (at < BlockTwister::BlockSize) return draws_[at];
    return peekAhead(at - BlockTwister::BlockSize);
  }

 private:
  void refill();
  float peekAhead(int at);
  static void convert(const std::uint32_t (&words)[BlockTwister::BlockSize], float (&draws)[BlockTwister::BlockSize]);
  BlockTwister twister_;
  int next_ = BlockTwister::BlockSize;
  alignas(64) float draws_[BlockTwister::BlockSize];
  // The block after draws_, made early by a peek past its end; refill takes it.
  bool aheadMade_ = false;
  alignas(64) float ahead_[BlockTwister::BlockSize];
};

// The seconds since local midnight, with their fraction, as a float; its bit
// pattern is the seed.
std::uint32_t seedFromTimeOfDay();

}  // namespace deadwood
