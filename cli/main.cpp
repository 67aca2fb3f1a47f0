// deadwood-cli: the estimate of the window for a batch of data files, with
// results for scripts (JSON Lines) and a reproducible seed.

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <iostream>

#include "Batch.h"
#include "DecimalSeparator.h"
#include "Options.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const auto parsed = deadwood::cli::parseOptions(argc, argv, std::cout, std::cerr);
  if (!parsed.options) return parsed.exitCode;
  std::cout.flush();
  return deadwood::cli::runBatch(*parsed.options, deadwood::cli::localeDecimalSeparator(), stdout, stderr,
                                 isatty(STDERR_FILENO) == 1);
}
