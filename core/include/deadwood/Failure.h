#pragma once
#include <stdexcept>
#include <string>

namespace deadwood {

// A refusal of the estimate. The message, in Russian, names the fault so the
// user can find and fix it (which box and text, or file, record and field).
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace deadwood
