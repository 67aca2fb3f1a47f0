#pragma once
// The POSIX steps shared by the files this program writes whole lines or
// rows to (the results file, deadwood-cli's tables): held against a second
// writer, emptied once held, written all or with a reason, cut back to the
// last whole line.

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace deadwood {

enum class WriterLock { Held, Busy, Failed };

// Locks fd against other writers without waiting; errno in error when not
// held. A file system without locks (some network mounts) is written
// unlocked: Held.
inline WriterLock lockAgainstWriters(int fd, int& error) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return WriterLock::Held;
  if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return WriterLock::Held;
  error = errno;
  return errno == EWOULDBLOCK ? WriterLock::Busy : WriterLock::Failed;
}

// A file opened with O_NONBLOCK (a pipe without a reader would have hung the
// open), once held: blocking again, and empty.
inline bool blockingAndEmpty(int fd, int& error) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ftruncate(fd, 0) != 0) {
    error = errno;
    return false;
  }
  return true;
}

// Writes all of bytes; false when that failed, with its errno in error.
inline bool writeWhole(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      return false;
    }
    // After a short write the rest is tried once more: that call says why
    // the first one stopped (a full disk, a size limit).
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Cuts the file to its first `size` bytes; false with its errno in error.
inline bool cutTo(int fd, std::uint64_t size, int& error) {
  while (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) {
      error = errno;
      return false;
    }
  }
  return true;
}

}  // namespace deadwood
#endif
