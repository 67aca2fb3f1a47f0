/*
 * Splits the outside probability between both tails: level 0.95 takes the 0.975 quantile.
 */
#include "deadwood/study/StudentT.h"

#include <boost/math/distributions/students_t.hpp>

namespace deadwood::study {

double twoSidedT(double level, double df) {
  return boost::math::quantile(boost::math::students_t(df), 1 - (1 - level) / 2);
}

}  // namespace deadwood::study
