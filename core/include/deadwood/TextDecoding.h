#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace deadwood {

bool isValidUtf8(std::string_view bytes);
// Windows-1251 bytes to UTF-8.
std::string cp1251ToUtf8(std::string_view bytes);
// A file's bytes to UTF-8: valid UTF-8 (a byte-order mark dropped) as it is,
// anything else read as Windows-1251.
std::string decodeDataText(std::string_view bytes);

// A file pieced together from both encodings: some line holds multi-byte
// UTF-8 and is UTF-8 throughout (or the file starts with a UTF-8 byte-order
// mark), while another line is not UTF-8. Read as Windows-1251 its UTF-8
// letters would turn into other letters without a word. Lines end in CR LF,
// LF or CR and count from 1. A Windows-1251 line whose letters happen to form
// a UTF-8 pair here and there is no evidence: it also holds bytes that UTF-8
// cannot, or the pairs are no Russian letters («Х» and a no-break space, D5
// A0, are U+0560): only a line UTF-8 gives Russian letters counts.
struct MixedEncoding {
  std::int64_t utf8Line = 0;    // the first line only UTF-8 explains (1 for the mark)
  std::int64_t brokenLine = 0;  // the first line that is not UTF-8
  unsigned char brokenByte = 0;  // its first byte that UTF-8 cannot hold
  bool byteOrderMark = false;    // the file starts with a UTF-8 byte-order mark
};
std::optional<MixedEncoding> findMixedEncoding(std::string_view bytes);

// NUL bytes, which no text of either encoding holds: a few are shown in the
// fields they stand in; many make UTF-16 without a byte-order mark (every
// other byte NUL, all on one side) or no text at all.
enum class NulBytes { Few, Utf16, Binary };
NulBytes nulBytesIn(std::string_view bytes);

}  // namespace deadwood
