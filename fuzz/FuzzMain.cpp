// The libFuzzer entry of one target; FUZZ_TARGET names its function in Harness.h.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    deadwood::fuzz::FUZZ_TARGET(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception& e) {
    // Refusals are handled inside; whatever comes out here is a finding.
    std::fprintf(stderr, "escaped: %s\n", e.what());
    std::abort();
  } catch (...) {
    std::fprintf(stderr, "escaped: an exception of unknown type\n");
    std::abort();
  }
  return 0;
}
