#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace deadwood {

// One record of the field data file: a piece the transect crossed.
struct DebrisRecord {
  std::string SpeciesCode;  // "Л" deciduous, anything else conifer (UTF-8)
  double D1 = 0;            // cm, diameter at one end, as written
  std::int16_t D2 = 0;      // cm, diameter at the other end
  double PieceLen = 0;      // m
  std::string Decay = {};   // decay class "1".."5" of a table's column; empty when none
  // cm, D2 as a field table wrote it where it has a fraction, which model 1
  // takes; D2 is its whole centimetre for model 2's classes. None: D2 (a
  // whole one, or the seed's file, which rounds it).
  std::optional<double> D2Exact = std::nullopt;
  friend bool operator==(const DebrisRecord&, const DebrisRecord&) = default;
};

}  // namespace deadwood
