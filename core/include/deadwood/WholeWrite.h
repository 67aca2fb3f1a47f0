#pragma once
// Writing to an open POSIX descriptor for the files this program writes
// whole lines or rows to (the results file, deadwood-cli's tables): all of
// the bytes or a reason, and cutting back to the last whole line.

#ifndef _WIN32
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace deadwood {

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
