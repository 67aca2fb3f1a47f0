#include <cstdlib>
#include <string>

#include "deadwood/deadwood.h"

namespace deadwood {

std::string defaultDataDir() {
#ifdef _WIN32
  return "C:\\ORVE\\debris\\";
#else
  const char* home = std::getenv("HOME");
  std::string dir = home && *home ? home : ".";
  if (dir.back() != '/') dir += '/';
  return dir + "ORVE/debris/";
#endif
}

}  // namespace deadwood
