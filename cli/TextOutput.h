#pragma once
// The readable block of one data file: the window's labels and the texts its
// result boxes would show, the seed, and for several runs their spread.

#include <string>
#include <string_view>

#include "deadwood/study/PlotResult.h"
#include "HeadlessWindow.h"

namespace deadwood::cli {

std::string textBlock(std::string_view file, const study::PlotResult& result, const HeadlessWindow& window,
                      const std::string& decimalSeparator);
std::string textError(std::string_view file, std::string_view message);

}  // namespace deadwood::cli
