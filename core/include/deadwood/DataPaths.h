#pragma once
// Where a Start reads its field data and writes its results file.
//
// A bare data file name is a file in the data folder, as it always was; a full
// path is read where it is. Either way the results file is Carbon_ followed by
// the data file's own name, in the data file's folder. The window and
// deadwood-cli both go by these functions.

#include <string>

namespace deadwood {

struct DataPaths {
  std::string data;     // the field data file
  std::string results;  // its results file, beside it
};

// dataDir ends with its separator; dataFileName is the text of Text4.
DataPaths dataPaths(const std::string& dataDir, const std::string& dataFileName);

// A path cut after its last separator ('/', on Windows '\\' too): folder +
// name is the path as given; the folder is empty for a bare name.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts splitPath(const std::string& path);

// The results file of the data file at dataPath.
std::string resultsPath(const std::string& dataPath);

}  // namespace deadwood
