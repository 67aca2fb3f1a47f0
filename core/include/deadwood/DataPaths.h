#pragma once
// Where a Start reads its field data and writes its results file.
//
// A bare data file name is a file in the data folder, as it always was; a full
// path is read where it is. Either way the results file is Carbon_ followed by
// the data file's own name, in the data file's folder.

#include <string>

namespace deadwood {

struct DataPaths {
  std::string data;     // the field data file
  std::string results;  // its results file, beside it
};

// dataDir ends with its separator; dataFileName is the text of Text4.
DataPaths dataPaths(const std::string& dataDir, const std::string& dataFileName);

}  // namespace deadwood
