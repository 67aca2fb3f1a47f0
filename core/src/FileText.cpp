#include "deadwood/detail/FileText.h"

#include "deadwood/detail/DataBytes.h"
#include "deadwood/Failure.h"
#include "deadwood/QuotedText.h"
#include "deadwood/TextDecoding.h"

namespace deadwood {
namespace {

std::string hexByte(unsigned char b) {
  const char* hex = "0123456789ABCDEF";
  return {'0', 'x', hex[b >> 4], hex[b & 0xF]};
}

}  // namespace

// Text saved as "Unicode" by a spreadsheet: every other byte is NUL, and read
// as Windows-1251 no field would make sense.
std::string decodeFileText(std::string_view shown, std::string_view bytes, const FileKind& kind) {
  // Two appends: g++ 12 for mingw takes a concatenation here for an overlapping copy.
  std::string file = kind.subject;
  file += ' ';
  file.append(shown);
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    throw Failure(file + " записан в кодировке UTF-16; сохраните его как текст в Windows-1251 или UTF-8");
  switch (nulBytesIn(bytes)) {
    case NulBytes::Utf16:
      throw Failure(file +
                    " записан в кодировке UTF-16 без метки порядка байтов; сохраните его как текст в Windows-1251 "
                    "или UTF-8");
    case NulBytes::Binary:
      throw Failure(file + " содержит нулевые байты — " + kind.notText);
    case NulBytes::Few:
      break;
  }
  if (isValidUtf8(bytes)) return decodeDataText(bytes);
  if (const auto mixed = findMixedEncoding(bytes)) {
    const std::string oneEncoding = "; сохраните весь файл в одной кодировке (UTF-8 или Windows-1251)";
    const std::string line = file + ", строка " + std::to_string(mixed->brokenLine) + ": ";
    // Only the mark says UTF-8 there: no line is.
    if (mixed->byteOrderMark && mixed->brokenLine == mixed->utf8Line)
      throw Failure(line + "байт " + hexByte(mixed->brokenByte) +
                    " не из UTF-8, хотя файл начинается меткой порядка байтов UTF-8" + oneEncoding);
    throw Failure(line + "текст не в UTF-8, хотя строка " + std::to_string(mixed->utf8Line) + " записана в UTF-8" +
                  oneEncoding);
  }
  return decodeDataText(bytes);
}

std::string readFileText(const std::string& path, const FileKind& kind) {
  return decodeFileText(shownPath(path), readDataBytes(path, kind), kind);
}

}  // namespace deadwood
