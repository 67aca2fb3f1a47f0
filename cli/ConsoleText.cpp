#include "ConsoleText.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <map>
#include <mutex>
#endif

namespace deadwood::cli {
namespace {

// How many bytes a sequence with this first byte has; 0: not a first byte.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether the second byte fits the first (no overlong forms, no surrogates,
// nothing beyond U+10FFFF); the later ones need only be continuation bytes.
bool secondFits(unsigned char lead, unsigned char second) {
  if ((second & 0xC0) != 0x80) return false;
  if (lead == 0xE0) return second >= 0xA0;
  if (lead == 0xED) return second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90;
  if (lead == 0xF4) return second <= 0x8F;
  return true;
}

}  // namespace

std::u16string Utf16Pieces::take(std::string_view piece) {
  std::string bytes = std::move(pending_);
  pending_.clear();
  bytes.append(piece);
  std::u16string wide;
  wide.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = sequenceLength(lead);
    if (length == 1) {
      wide += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    // How many bytes after the first belong to the sequence.
    std::size_t valid = 0;
    while (length > 1 && valid + 1 < length && i + valid + 1 < bytes.size()) {
      const auto next = static_cast<unsigned char>(bytes[i + valid + 1]);
      if (valid == 0 ? !secondFits(lead, next) : (next & 0xC0) != 0x80) break;
      ++valid;
    }
    if (length > 1 && valid + 1 < length && i + valid + 1 == bytes.size()) {
      pending_ = bytes.substr(i);  // cut off: the next piece completes it
      break;
    }
    if (length == 0 || valid + 1 < length) {
      wide += u'\uFFFD';
      ++i;
      continue;
    }
    char32_t code = lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    if (code < 0x10000) {
      wide += static_cast<char16_t>(code);
    } else {
      code -= 0x10000;
      wide += static_cast<char16_t>(0xD800 + (code >> 10));
      wide += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
    i += length;
  }
  return wide;
}

namespace {

bool writeBytes(std::FILE* stream, std::string_view text) {
  errno = 0;
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

#ifdef _WIN32

HANDLE handleOf(std::FILE* stream) {
  const int fd = _fileno(stream);
  return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool consoleMode(HANDLE h, DWORD& mode) { return h != INVALID_HANDLE_VALUE && h && GetConsoleMode(h, &mode); }

bool writeWide(HANDLE h, std::u16string_view text) {
  while (!text.empty()) {
    const DWORD chunk = text.size() > 8192 ? 8192 : static_cast<DWORD>(text.size());
    DWORD written = 0;
    if (!WriteConsoleW(h, reinterpret_cast<const wchar_t*>(text.data()), chunk, &written, nullptr) || written == 0) {
      errno = EIO;
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

// "Erase to the end of the line" on a console that does not read it: blanks
// from the cursor on, and the cursor stays.
bool eraseToEndOfLine(HANDLE h) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(h, &info)) return false;
  const SHORT rest = info.dwSize.X - info.dwCursorPosition.X;
  DWORD filled = 0;
  return rest <= 0 || FillConsoleOutputCharacterW(h, L' ', static_cast<DWORD>(rest), info.dwCursorPosition, &filled);
}

std::mutex consoleLock;

#endif

}  // namespace

bool isConsole([[maybe_unused]] std::FILE* stream) {
#ifdef _WIN32
  DWORD mode = 0;
  return consoleMode(handleOf(stream), mode);
#else
  return false;
#endif
}

bool writeText(std::FILE* stream, std::string_view text) {
#ifdef _WIN32
  const HANDLE h = handleOf(stream);
  DWORD mode = 0;
  if (!consoleMode(h, mode)) return writeBytes(stream, text);
  std::lock_guard<std::mutex> hold(consoleLock);
  static std::map<std::FILE*, Utf16Pieces> pieces;
  if (std::fflush(stream) != 0) return false;  // nothing of the C runtime's left behind
  const std::u16string wide = pieces[stream].take(text);
  // The progress line's erasing is done through the console's own calls, not
  // left to ENABLE_VIRTUAL_TERMINAL_PROCESSING: consoles before Windows 10
  // lack it, and wine's takes the mode but shows the sequence as it is.
  constexpr std::u16string_view Erase = u"\x1b[K";
  std::u16string_view rest = wide;
  for (std::size_t at; (at = rest.find(Erase)) != std::u16string_view::npos; rest.remove_prefix(at + Erase.size())) {
    if (!writeWide(h, rest.substr(0, at))) return false;
    eraseToEndOfLine(h);
  }
  return writeWide(h, rest);
#else
  return writeBytes(stream, text);
#endif
}

}  // namespace deadwood::cli
