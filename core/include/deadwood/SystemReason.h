#pragma once
#include <string>

namespace deadwood {

// Why a system call failed, in Russian, for a message the user reads: the C
// library's own text would be English in most locales.
std::string systemReason(int error);

}  // namespace deadwood
