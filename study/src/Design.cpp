/*
 * Maps a study design to its fixed lowercase name through a switch, where a value no case matches
 * comes out as "srs".
 */
#include "deadwood/study/Design.h"

namespace deadwood::study {

const char* designName(Design design) {
  switch (design) {
    case Design::Srs: return "srs";
    case Design::SrsFinite: return "srs-finite";
    case Design::Ratio: return "ratio";
    case Design::RatioFinite: return "ratio-finite";
    case Design::Stratified: return "stratified";
    case Design::StratifiedRatio: return "stratified-ratio";
  }
  return "srs";
}

}  // namespace deadwood::study
