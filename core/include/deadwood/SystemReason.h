#pragma once
#include <string>

namespace deadwood {

// Why a system call failed, in Russian, for a message the user reads: the C
// library's own text would be English in most locales.
std::string systemReason(int error);

// Not an errno: on Windows, the file is open in another program that shares
// it with no writer (a spreadsheet showing the results keeps them so).
inline constexpr int HeldByAnotherProgram = 0x7fff0001;

#ifdef _WIN32
// A Win32 error (GetLastError) as the errno above understands, or
// HeldByAnotherProgram.
int errnoOfWindows(unsigned long error);
#endif

// The same for a file being read: a missing right is the right to read.
std::string systemReadReason(int error);

}  // namespace deadwood
