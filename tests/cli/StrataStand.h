#pragma once
// A field table of five plots in two strata and the strata's areas, for the
// stratified summary's tests.

#include <string>

namespace deadwood::testing {

// Plots 1, 2 in spruce, 3, 4, 5 in pine; the stratum on a row of plot 1 only
// is the plot's all the same.
inline const std::string StrataStand =
    "Участок;Страт;Порода;D1;D2;Длина\n"
    "1;Ельник;Е;21,5;16;2,5\n"
    "1;;Б;30;22;4,1\n"
    "2;Ельник;Е;27,9;19;5,5\n"
    "3;Сосняк;С;18;12;6\n"
    "4;Сосняк;С;12;8;1,2\n"
    "2;Ельник;Б;40;25;3\n"
    "5;Сосняк;С;33;20;7\n"
    "4;Сосняк;Е;25;18;2\n";

// The same plots with transects of unequal lengths: a ratio of means in each
// stratum.
inline const std::string StrataStandUnequal =
    "Участок;Страт;Длина трансекты;Порода;D1;D2;Длина\n"
    "1;Ельник;10;Е;21,5;16;2,5\n"
    "1;;10;Б;30;22;4,1\n"
    "2;Ельник;14;Е;27,9;19;5,5\n"
    "3;Сосняк;10;С;18;12;6\n"
    "4;Сосняк;12;С;12;8;1,2\n"
    "2;Ельник;14;Б;40;25;3\n"
    "5;Сосняк;16;С;33;20;7\n"
    "4;Сосняк;12;Е;25;18;2\n";

inline const std::string StrataAreas = "Страт;Площадь (га)\nЕльник;12,5\nСосняк;37,5\n";

}  // namespace deadwood::testing
