#include "TableFile.h"

#include <cerrno>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include "deadwood/SystemReason.h"
#include "deadwood/Utf8Path.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "deadwood/detail/PosixFile.h"
#endif

namespace deadwood::cli {

TableFile::TableFile(TableFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      temporary_(std::move(other.temporary_)),
      placed_(other.placed_),
      error_(other.error_) {}

#ifdef _WIN32

namespace {

HANDLE handleOf(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// The Win32 reason as the errno the messages know; a table held open by a
// spreadsheet is told as such.
int errnoOf(DWORD error) { return errnoOfWindows(error); }

std::wstring wide(const std::string& path) { return utf8Path(path).wstring(); }

// A rename over a file another program keeps open without sharing deletion
// (a spreadsheet) fails as "access denied"; opening it for deleting tells.
bool heldByAnotherProgram(const std::string& path) {
  const HANDLE h = CreateFileW(wide(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

TableFile::Outcome TableFile::open(const std::string& table) {
  Outcome out;
  const std::string temporary = temporaryPath(table);
  // No sharing for writing: a second call's open fails while this one holds
  // the file. Sharing for deleting: the file can be renamed while open.
  const HANDLE h = CreateFileW(wide(temporary).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                               FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) out.refused = Refused::Busy;
    out.error = errnoOf(error);
    return out;
  }
  TableFile file(reinterpret_cast<std::intptr_t>(h), temporary);  // removed on every refusal below
  if (GetFileType(h) != FILE_TYPE_DISK || !SetEndOfFile(h)) {
    out.error = errnoOf(GetLastError());
    return out;
  }
  out.file.emplace(std::move(file));
  return out;
}

void TableFile::close() {
  if (handle_ == -1) return;
  CloseHandle(handleOf(handle_));
  handle_ = -1;
}

TableFile::~TableFile() {
  if (handle_ == -1) return;
  close();
  if (!placed_) DeleteFileW(wide(temporary_).c_str());
}

bool TableFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(handleOf(handle_), bytes.data(), chunk, &written, nullptr)) {
      error_ = errnoOf(GetLastError());
      return false;
    }
    if (written == 0) {
      error_ = ENOSPC;
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

bool TableFile::truncate(std::uint64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  if (SetFilePointerEx(handleOf(handle_), at, nullptr, FILE_BEGIN) && SetEndOfFile(handleOf(handle_))) return true;
  error_ = errnoOf(GetLastError());
  return false;
}

bool TableFile::placeAt(const std::string& path) {
  if (!FlushFileBuffers(handleOf(handle_)) ||
      !MoveFileExW(wide(temporary_).c_str(), wide(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    error_ = error == ERROR_ACCESS_DENIED && heldByAnotherProgram(path) ? HeldByAnotherProgram : errnoOf(error);
    return false;
  }
  placed_ = true;
  close();
  return true;
}

#else

TableFile::Outcome TableFile::open(const std::string& table) {
  Outcome out;
  const std::string temporary = temporaryPath(table);
  // Until the lock is held and known to be on the file of that name, the
  // file is not emptied: it may be another call's. A call that renamed or
  // removed the file it held leaves a lock on a file of no name; then again.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int fd =
        ::open(temporary.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
      out.error = errno;
      return out;
    }
    TableFile file(fd, temporary);
    file.placed_ = true;  // not removed unless held
    struct stat self {};
    if (fstat(fd, &self) != 0) {
      out.error = errno;
      return out;
    }
    if (!S_ISREG(self.st_mode)) {
      out.error = EINVAL;
      return out;
    }
    switch (lockAgainstWriters(fd, out.error)) {
      case WriterLock::Held: break;
      case WriterLock::Busy: out.refused = Refused::Busy; return out;
      case WriterLock::Failed: return out;
    }
    struct stat named {};
    if (::stat(temporary.c_str(), &named) != 0 || named.st_dev != self.st_dev || named.st_ino != self.st_ino)
      continue;
    file.placed_ = false;
    if (!blockingAndEmpty(fd, out.error)) return out;
    // The new table keeps the earlier one's permissions.
    struct stat earlier {};
    if (::stat(table.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode)) fchmod(fd, earlier.st_mode & 07777);
    out.file.emplace(std::move(file));
    return out;
  }
  out.refused = Refused::Busy;
  out.error = EWOULDBLOCK;
  return out;
}

void TableFile::close() {
  if (handle_ < 0) return;
  ::close(static_cast<int>(handle_));
  handle_ = -1;
}

TableFile::~TableFile() {
  if (handle_ < 0) return;
  // Removed while still locked: no other call can have taken it over.
  if (!placed_) ::unlink(temporary_.c_str());
  close();
}

bool TableFile::write(std::string_view bytes) { return writeWhole(static_cast<int>(handle_), bytes, error_); }

bool TableFile::truncate(std::uint64_t size) { return cutTo(static_cast<int>(handle_), size, error_); }

bool TableFile::placeAt(const std::string& path) {
  // Renamed while still locked, so a second call cannot slip in between.
  if (fsync(static_cast<int>(handle_)) != 0 && errno != EINVAL) {
    error_ = errno;
    return false;
  }
  if (std::rename(temporary_.c_str(), path.c_str()) != 0) {
    error_ = errno;
    return false;
  }
  placed_ = true;
  close();
  return true;
}

#endif

}  // namespace deadwood::cli
