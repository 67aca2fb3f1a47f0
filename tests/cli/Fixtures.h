#pragma once
// Small field data files: a handful of pieces of both groups, so a run takes a
// few hundred draws. PlotB's first piece is thinner than 1 cm: it weighs in
// the table but is never drawn, so some draws choose nothing and place the
// previous piece again.

namespace deadwood::testing {

inline constexpr const char* PlotA =
    "Л,24.5,18,6.3\r\n"
    "Х,31.2,20,4.1\r\n"
    "Л,12.0,8,2.5\r\n"
    "Х,18.7,12,7.9\r\n"
    "Л,40.3,25,9.6\r\n";

inline constexpr const char* PlotB =
    "Л,0.3,1,0.4\n"
    "\"Х\",16.4,11,3.2\n"
    "Х,27.9,19,5.5\n"
    "Л,9.8,6,1.7\n";

}  // namespace deadwood::testing
