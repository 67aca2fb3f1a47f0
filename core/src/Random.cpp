#include "deadwood/Random.h"

#include <bit>
#include <chrono>
#include <ctime>

namespace deadwood {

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
