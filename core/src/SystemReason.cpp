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
    case ENOENT: return "нет такого файла или папки";
    case ENAMETOOLONG: return "слишком длинное имя файла";
    case ENOTDIR: return "часть пути — не папка";
    case EISDIR: return "на этом месте папка";
#ifdef ELOOP
    case ELOOP: return "слишком много символических ссылок в пути";
#endif
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
#ifdef ETXTBSY
    case ETXTBSY: return "файл занят";
#endif
    default: return "системная ошибка " + std::to_string(error);
  }
}

std::string systemReadReason(int error) {
  if (error == EACCES || error == EPERM) return "нет прав на чтение";
  return systemReason(error);
}

}  // namespace deadwood
