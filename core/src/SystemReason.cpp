#include "deadwood/SystemReason.h"

#include <cerrno>

namespace deadwood {

std::string systemReason(int error) {
  switch (error) {
    case ENOSPC: return "нет места на диске";
    case EFBIG: return "превышен допустимый размер файла";
#ifdef EDQUOT
    case EDQUOT: return "превышена дисковая квота";
#endif
    case EIO: return "ошибка ввода-вывода";
    case EBADF: return "файл не открыт для записи";
    case EPIPE: return "читающая сторона канала закрыта";
    case EACCES:
    case EPERM: return "нет прав на запись";
    case EROFS: return "файловая система доступна только для чтения";
    case ENOMEM: return "недостаточно памяти";
    default: return "системная ошибка " + std::to_string(error);
  }
}

}  // namespace deadwood
