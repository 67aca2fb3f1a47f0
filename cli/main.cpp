// deadwood-cli: the estimate of the window for a batch of data files, with
// results for scripts (JSON Lines) and a reproducible seed.

#include <clocale>
#include <cstdio>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include "deadwood/frontend/WideText.h"
#else
#include <unistd.h>
#endif

#include "Batch.h"
#include "CheckedOutput.h"
#include "ConsoleText.h"
#include "DecimalSeparator.h"
#include "Interrupt.h"
#include "Options.h"
#include "deadwood/frontend/OutputGuard.h"

namespace {

#ifdef _WIN32
// The arguments as UTF-8, from the wide command line: the narrow argv holds
// only what the ANSI code page can spell, and Cyrillic file names need more.
std::vector<std::string> utf8Arguments() {
  int argc = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(deadwood::toUtf8(wide[i]));
  LocalFree(wide);
  return args;
}
#endif

bool stderrIsTerminal() {
#ifdef _WIN32
  // Not _isatty: it takes NUL for a terminal too.
  return deadwood::cli::isConsole(stderr);
#else
  return isatty(STDERR_FILENO) == 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  deadwood::guardProcessOutput();
  std::setlocale(LC_ALL, "");
#ifdef _WIN32
  // Output is UTF-8 with bare line feeds, byte for byte as on other systems.
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const std::vector<std::string> args = utf8Arguments();
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  argc = static_cast<int>(pointers.size());
  const char* const* arguments = pointers.data();
  (void)argv;
#else
  const char* const* arguments = argv;
#endif
  try {
    // --help and --version are output as well, and checked as such.
    std::ostringstream answer, refusal;
    const auto parsed = deadwood::cli::parseOptions(argc, arguments, answer, refusal);
    deadwood::cli::writeText(stderr, refusal.str());
    deadwood::cli::CheckedOutput output(stdout, stderr);
    output.write(answer.str());
    if (output.failed()) return 1;
    if (!parsed.options) return parsed.exitCode;
    deadwood::cli::catchInterrupts();
    const int status = deadwood::cli::runBatch(*parsed.options, deadwood::cli::localeDecimalSeparator(), stdout,
                                               stderr, stderrIsTerminal());
    if (status > 128) deadwood::cli::endByInterrupt(status - 128);
    return status;
  } catch (const std::bad_alloc&) {
    deadwood::cli::writeText(stderr, "deadwood-cli: недостаточно памяти\n");
    return 1;
  }
}
