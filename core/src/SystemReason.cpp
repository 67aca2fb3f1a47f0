#include "deadwood/SystemReason.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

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
    case HeldByAnotherProgram: return "файл открыт в другой программе; закройте его там и запустите расчёт снова";
    default: return "системная ошибка " + std::to_string(error);
  }
}

std::string systemReadReason(int error) {
  if (error == EACCES || error == EPERM) return "нет прав на чтение";
  return systemReason(error);
}

#ifdef _WIN32
int errnoOfWindows(unsigned long error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return HeldByAnotherProgram;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}
#endif

}  // namespace deadwood
