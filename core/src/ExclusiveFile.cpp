#include "ExclusiveFile.h"

#include <cerrno>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <filesystem>

#include "deadwood/SystemReason.h"
#include "deadwood/Utf8Path.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "deadwood/detail/PosixFile.h"
#endif

namespace deadwood {

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

#ifdef _WIN32

ExclusiveFile::Outcome ExclusiveFile::open(const std::string& path, const std::string& protect) {
  namespace fs = std::filesystem;
  Outcome out;
  const fs::path p = utf8Path(path);
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(p, ec))) {
    out.refused = Refused::Link;
    return out;
  }
  if (!protect.empty() && fs::exists(p, ec) && fs::equivalent(p, utf8Path(protect), ec)) {
    out.refused = Refused::Protected;
    return out;
  }
  // Shared with every other reader and writer: a second writer is kept out by
  // the lock below. A program that opened it sharing no writing (a
  // spreadsheet) makes this fail, and the message says so.
  const HANDLE opened = CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    out.error = errnoOfWindows(GetLastError());
    return out;
  }
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(opened), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(opened);
    out.error = EMFILE;
    return out;
  }
  ExclusiveFile file(fd);  // closed on every refusal below
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    out.refused = Refused::NotRegular;
    return out;
  }
  OVERLAPPED whole{};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
    if (GetLastError() == ERROR_LOCK_VIOLATION) out.refused = Refused::Busy;
    out.error = EACCES;
    return out;
  }
  if (_chsize_s(fd, 0) != 0) {
    out.error = errno;
    return out;
  }
  out.file.emplace(std::move(file));
  return out;
}

ExclusiveFile::~ExclusiveFile() {
  if (fd_ >= 0) _close(fd_);
}

bool ExclusiveFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const unsigned chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<unsigned>(bytes.size());
    const int n = _write(fd_, bytes.data(), chunk);
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ExclusiveFile::truncate(std::uint64_t size) {
  if (_chsize_s(fd_, static_cast<__int64>(size)) == 0) return true;
  error_ = errno;
  return false;
}

#else

ExclusiveFile::Outcome ExclusiveFile::open(const std::string& path, const std::string& protect) {
  Outcome out;
  // Not emptied here: a file that turns out to be refused keeps its bytes.
  // O_NONBLOCK: a pipe without a reader would hang the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) {
    out.error = errno;
    if (errno == ELOOP) out.refused = Refused::Link;
    if (errno == ENXIO) out.refused = Refused::NotRegular;  // a pipe without a reader
    return out;
  }
  ExclusiveFile file(fd);  // closed on every refusal below
  struct stat self {};
  if (fstat(fd, &self) != 0) {
    out.error = errno;
    return out;
  }
  if (!S_ISREG(self.st_mode)) {
    out.refused = Refused::NotRegular;
    return out;
  }
  struct stat guarded {};
  if (!protect.empty() && ::stat(protect.c_str(), &guarded) == 0 && guarded.st_dev == self.st_dev &&
      guarded.st_ino == self.st_ino) {
    out.refused = Refused::Protected;
    return out;
  }
  switch (lockAgainstWriters(fd, out.error)) {
    case WriterLock::Held: break;
    case WriterLock::Busy: out.refused = Refused::Busy; return out;
    case WriterLock::Failed: return out;
  }
  if (!blockingAndEmpty(fd, out.error)) return out;
  out.file.emplace(std::move(file));
  return out;
}

ExclusiveFile::~ExclusiveFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool ExclusiveFile::write(std::string_view bytes) { return writeWhole(fd_, bytes, error_); }

bool ExclusiveFile::truncate(std::uint64_t size) { return cutTo(fd_, size, error_); }

#endif

}  // namespace deadwood
