/*
 * Turns edge rules into their names and back; names match in lower case only, and other text gives
 * no value.
 */
#include "deadwood/Edge.h"

namespace deadwood {

std::optional<Edge> edgeNamed(std::string_view name) {
  if (name == "clip") return Edge::Clip;
  if (name == "torus") return Edge::Torus;
  if (name == "buffer") return Edge::Buffer;
  return std::nullopt;
}

const char* edgeName(Edge edge) {
  switch (edge) {
    case Edge::Clip: return "clip";
    case Edge::Torus: return "torus";
    case Edge::Buffer: return "buffer";
  }
  return "clip";
}

}  // namespace deadwood
