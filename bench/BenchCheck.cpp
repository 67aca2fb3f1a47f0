#include "BenchCheck.h"

#include <iostream>

namespace deadwood::bench {
namespace {
bool wrong = false;
}

void reportWrong(const std::string& what) {
  std::cerr << "WRONG: " << what << '\n';
  wrong = true;
}

bool anythingWrong() { return wrong; }

}  // namespace deadwood::bench
