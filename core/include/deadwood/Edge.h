#pragma once
// What model 2 does with the part of a dropped piece that lies beyond the
// plot's edge. `Clip` is the program's own rule: the part outside is cut
// off, so pieces near the edge carry less stock than they would in the stand
// while still crossing the transect, and model 2 comes out low by a share of
// order l/L. `Torus` and `Buffer` remove that bias (docs/studies.md, "Model 2
// at the plot's edge").

#include <optional>
#include <string_view>

namespace deadwood {

enum class Edge {
  Clip,    // the part outside the plot is cut off
  Torus,   // the plot wraps: a piece leaving one side goes on from the opposite side, its whole stock counted
  Buffer,  // pieces dropped over the plot enlarged by the longest piece on every side, their part inside counted
};

// "clip", "torus", "buffer"; none for any other text.
std::optional<Edge> edgeNamed(std::string_view name);
const char* edgeName(Edge edge);

}  // namespace deadwood
