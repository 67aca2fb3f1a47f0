#pragma once
// Standard output of the results: every write flushed and checked, since a
// full disk or a closed output must not pass for success. The first failure
// is told once on standard error; nothing more is written to the stream.

#include <cstdio>
#include <string_view>

namespace deadwood::cli {

class CheckedOutput {
 public:
  CheckedOutput(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  void write(std::string_view text);
  bool failed() const { return failed_; }

 private:
  void fail(int error);

  std::FILE* out_;
  std::FILE* err_;
  bool failed_ = false;
};

}  // namespace deadwood::cli
