#include "CheckedOutput.h"

#include <cerrno>
#include <string>

#include "deadwood/SystemReason.h"

namespace deadwood::cli {

void CheckedOutput::write(std::string_view text) {
  if (failed_) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) fail(errno);
}

void CheckedOutput::fail(int error) {
  failed_ = true;
  const std::string reason = error == EBADF ? "стандартный вывод закрыт"
                             : error == 0   ? "ошибка вывода"
                                            : systemReason(error);
  const std::string message = "deadwood-cli: не удалось записать в стандартный вывод: " + reason + "\n";
  std::fwrite(message.data(), 1, message.size(), err_);
  std::fflush(err_);
}

}  // namespace deadwood::cli
