#include "CheckedOutput.h"

#include <cerrno>
#include <string>

#include "ConsoleText.h"
#include "deadwood/SystemReason.h"

namespace deadwood::cli {

void CheckedOutput::write(std::string_view text) {
  if (failed_) return;
  if (!writeText(out_, text)) fail(errno);
}

void CheckedOutput::fail(int error) {
  failed_ = true;
  const std::string reason = error == EBADF ? "стандартный вывод закрыт"
                             : error == 0   ? "ошибка вывода"
                                            : systemReason(error);
  const std::string message = "deadwood-cli: не удалось записать в стандартный вывод: " + reason + "\n";
  writeText(err_, message);
}

}  // namespace deadwood::cli
