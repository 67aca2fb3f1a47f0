#pragma once
// The plot view's picture as an SVG file: the same lines in the same plot
// coordinates, the scale as the viewBox.

#include <string>

#include "HeadlessWindow.h"

namespace deadwood::cli {

// Throws std::runtime_error naming the file when it cannot be written.
void writeSvg(const std::string& path, const PlotPicture& picture);

}  // namespace deadwood::cli
