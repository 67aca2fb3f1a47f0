#pragma once
// A file this program alone writes: opened without following a link at the
// end of its path, never one that is the file it must protect (the data
// file), locked against a second writer for as long as it is open, and only
// emptied once it is held. POSIX calls on Linux, their Win32 counterparts
// on Windows, each behind the same few members.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace deadwood {

class ExclusiveFile {
 public:
  enum class Refused {
    Link,        // the path ends in a symbolic link
    Protected,   // it is the protected file, by another name
    NotRegular,  // a device, a pipe, ...
    Busy,        // another writer holds it
    CannotOpen,  // anything else; error() says why
  };
  struct Outcome;

  // Creates or empties `path` for writing; `protect` is a file it must not be.
  static Outcome open(const std::string& path, const std::string& protect);

  ExclusiveFile(ExclusiveFile&& other) noexcept;
  ExclusiveFile& operator=(ExclusiveFile&&) = delete;
  ExclusiveFile(const ExclusiveFile&) = delete;
  ~ExclusiveFile();  // closes, which releases the lock

  // Writes all of bytes; false when that failed, with the reason in error().
  bool write(std::string_view bytes);
  // Cuts the file to its first `size` bytes.
  bool truncate(std::uint64_t size);
  int error() const { return error_; }  // errno of the last failure

 private:
  explicit ExclusiveFile(int fd) : fd_(fd) {}
  int fd_ = -1;
  int error_ = 0;
};

struct ExclusiveFile::Outcome {
  std::optional<ExclusiveFile> file;  // none: refused
  Refused refused = Refused::CannotOpen;
  int error = 0;
};

}  // namespace deadwood
