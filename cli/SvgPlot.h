#pragma once
// The plot view's picture as an SVG file: the same lines in the same plot
// coordinates, the scale as the viewBox.

#include <string>
#include <string_view>

#include "HeadlessWindow.h"

namespace deadwood::cli {

// How every picture of this program begins; the comment marks it as one, so
// that an existing file is replaced only when it is one of ours.
inline constexpr std::string_view SvgHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- deadwood-cli: plot view -->\n";

// Throws std::runtime_error naming the file when it cannot be written.
void writeSvg(const std::string& path, const RecordedPlot& plot);

}  // namespace deadwood::cli
