#pragma once
// A benchmark that finds its code giving a wrong answer reports it here; the
// main of BenchMain.cpp then ends with status 1, so a smoke run fails instead
// of timing nonsense.

#include <string>

namespace deadwood::bench {

void reportWrong(const std::string& what);
bool anythingWrong();

}  // namespace deadwood::bench
