#include "deadwood/detail/DataBytes.h"

#include <cerrno>
#include <filesystem>

#include "deadwood/Failure.h"
#include "deadwood/QuotedText.h"
#include "deadwood/SystemReason.h"
#include "deadwood/Utf8Path.h"

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace deadwood {
namespace {

// The file as messages name it: its kind and its path.
struct Named {
  const FileKind& kind;
  std::string path;
};

[[noreturn]] void refuseCannotOpen(const Named& f, int error) {
  throw Failure(std::string("Не удалось открыть ") + f.kind.object + " " + f.path + ": " + systemReadReason(error));
}
[[noreturn]] void refuseFolder(const Named& f) {
  throw Failure(f.kind.subject + (" " + f.path) + " — это папка, а не файл");
}
[[noreturn]] void refuseNotRegular(const Named& f) {
  throw Failure(f.kind.subject + (" " + f.path) + " не является обычным файлом (это устройство, канал или сокет); " +
                f.kind.notRegular);
}
[[noreturn]] void refuseTooLarge(const Named& f, std::uintmax_t size) {
  throw Failure(f.kind.subject + (" " + f.path) + " слишком велик: " + std::to_string(size) + " байт, больше предела " +
                std::to_string(DataFileSizeLimit) + " байт (256 МиБ)");
}
[[noreturn]] void refuseReadError(const Named& f, int error) {
  throw Failure(std::string("Ошибка чтения ") + f.kind.genitive + " " + f.path + ": " + systemReadReason(error));
}

#ifdef _WIN32

// No pipes to wait on here that a path could name; the type is checked
// before the file is opened.
std::string readRegular(const std::string& name, const FileKind& kind) {
  namespace fs = std::filesystem;
  const fs::path p = utf8Path(name);
  const Named path{kind, shownPath(name)};  // for messages
  std::error_code ec;
  const fs::file_status status = fs::status(p, ec);
  if (ec || !fs::exists(status)) refuseCannotOpen(path, ec ? ec.default_error_condition().value() : ENOENT);
  if (fs::is_directory(status)) refuseFolder(path);
  if (!fs::is_regular_file(status)) refuseNotRegular(path);
  const std::uintmax_t size = fs::file_size(p, ec);
  if (ec) refuseReadError(path, ec.default_error_condition().value());
  if (size > DataFileSizeLimit) refuseTooLarge(path, size);

  errno = 0;
  std::ifstream in(p, std::ios::binary);
  if (!in) refuseCannotOpen(path, errno != 0 ? errno : EACCES);
  std::string bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > DataFileSizeLimit) refuseTooLarge(path, bytes.size());
  }
  if (in.bad()) refuseReadError(path, errno != 0 ? errno : EIO);
  return bytes;
}

#else

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opened without blocking, so a pipe with no writer cannot hang the open,
// then refused by its type before anything is read.
std::string readRegular(const std::string& name, const FileKind& kind) {
  const Named path{kind, shownPath(name)};  // for messages
  const Descriptor fd(::open(utf8Path(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) refuseCannotOpen(path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) refuseReadError(path, errno);
  if (S_ISDIR(st.st_mode)) refuseFolder(path);
  if (!S_ISREG(st.st_mode)) refuseNotRegular(path);
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  if (size > DataFileSizeLimit) refuseTooLarge(path, size);

  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) refuseReadError(path, errno);
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // A file that grows while it is read.
    if (bytes.size() > DataFileSizeLimit) refuseTooLarge(path, bytes.size());
  }
  return bytes;
}

#endif

}  // namespace

// Memory that runs out is told by Start, naming the data file.
std::string readDataBytes(const std::string& path, const FileKind& kind) { return readRegular(path, kind); }

}  // namespace deadwood
