#pragma once
// A study table written beside its place, under `<table>.deadwood-tmp`, and
// renamed over the table only when it is whole: the table on disk is always
// either the earlier one or the new complete one. The temporary file is held
// locked (flock; on Windows opened without sharing for writing) for the
// whole call, so a second call writing the same table is refused; one left
// by a killed call is taken over by the next. POSIX calls on Linux, Win32
// on Windows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace deadwood::cli {

class TableFile {
 public:
  enum class Refused {
    Busy,        // another call writes this table
    CannotOpen,  // error says why
  };
  struct Outcome;

  static std::string temporaryPath(const std::string& table) { return table + ".deadwood-tmp"; }

  // Creates (or takes over) and empties the temporary file of `table`.
  static Outcome open(const std::string& table);

  TableFile(TableFile&& other) noexcept;
  TableFile& operator=(TableFile&&) = delete;
  TableFile(const TableFile&) = delete;
  ~TableFile();  // a temporary file not put in place is removed

  // Each false on failure, with the reason in error().
  bool write(std::string_view bytes);
  bool truncate(std::uint64_t size);
  // Flushed to the disk and renamed to `path`, replacing what is there.
  bool placeAt(const std::string& path);
  int error() const { return error_; }  // errno of the last failure

 private:
  TableFile(std::intptr_t handle, std::string temporary) : handle_(handle), temporary_(std::move(temporary)) {}
  void close();
  std::intptr_t handle_ = -1;  // a file descriptor, or a Win32 HANDLE
  std::string temporary_;
  bool placed_ = false;
  int error_ = 0;
};

struct TableFile::Outcome {
  std::optional<TableFile> file;  // none: refused
  Refused refused = Refused::CannotOpen;
  int error = 0;
};

}  // namespace deadwood::cli
