#pragma once
#include <string>

namespace deadwood {

// Why a system call failed, in Russian, for a message the user reads: the C
// library's own text would be English in most locales.
std::string systemReason(int error);

// The same for a file being read: a missing right is the right to read.
std::string systemReadReason(int error);

}  // namespace deadwood
