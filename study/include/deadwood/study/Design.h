#pragma once
// How the plots of a study were laid out, which decides the summary's
// estimator (docs/studies.md, "The stand's summary as the plots were laid out").

namespace deadwood::study {

enum class Design {
  Srs,          // a simple random sample of an endless stand
  SrsFinite,    // of a stand of known area, drawn without replacement
  Ratio,        // plots of unequal size: the ratio of means, weighted by their areas
  RatioFinite,  // the same out of a stand of known area
  Stratified,   // each stratum of known area its own sample
  StratifiedRatio,  // the same of plots of unequal size: a ratio of means in each stratum
};

// As the JSON and the tables write it: "srs", "srs-finite", "ratio", "ratio-finite", "stratified", "stratified-ratio".
const char* designName(Design design);

// A design whose summary takes the finite-population correction of a stand area.
inline bool hasStandArea(Design design) { return design == Design::SrsFinite || design == Design::RatioFinite; }
inline bool isStratified(Design design) { return design == Design::Stratified || design == Design::StratifiedRatio; }
inline bool isRatio(Design design) { return design == Design::Ratio || design == Design::RatioFinite; }

}  // namespace deadwood::study
