// Not a test: makes the README's pictures of the Windows windows, after a run
// of the example with a fixed seed (under wine and a virtual display).
//   deadwood-win-screenshots.exe EXAMPLE.txt OUTDIR

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "deadwood/frontend/WideText.h"
#include "deadwood/win/Form1.h"
#include "deadwood/win/Form2.h"

namespace {

// PNG with uncompressed deflate blocks: a picture or two for a README needs
// no compression library.
class Png {
 public:
  static void write(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
      raw.push_back(0);  // no filter
      raw.insert(raw.end(), rgb.begin() + y * width * 3, rgb.begin() + (y + 1) * width * 3);
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
      const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
      const bool last = at + n == raw.size();
      z.push_back(last ? 1 : 0);
      z.push_back(n & 0xFF);
      z.push_back(n >> 8);
      z.push_back(~n & 0xFF);
      z.push_back((~n >> 8) & 0xFF);
      z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
      if (last) break;
    }
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : raw) {
      a = (a + c) % 65521;
      b = (b + a) % 65521;
    }
    big(z, (b << 16) | a);

    std::vector<std::uint8_t> header;
    big(header, static_cast<std::uint32_t>(width));
    big(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB

    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", z);
    chunk(file, "IEND", {});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
  }

 private:
  static void big(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  static std::uint32_t crc(const std::uint8_t* data, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
      c ^= data[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return c ^ 0xFFFFFFFF;
  }
  static void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    big(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    big(out, crc(out.data() + start, out.size() - start));
  }
};

void pumpFor(DWORD milliseconds) {
  const ULONGLONG until = GetTickCount64() + milliseconds;
  while (GetTickCount64() < until) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(10);
  }
}

// The window as the screen shows it, frame and title bar included.
void capture(HWND window, const std::filesystem::path& path) {
  RECT r;
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  const int stride = (w * 3 + 3) & ~3;
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto* p = static_cast<const std::uint8_t*>(bits) + y * stride + x * 3;
      rgb.insert(rgb.end(), {p[2], p[1], p[0]});
    }
  Png::write(path, w, h, rgb);
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: deadwood-win-screenshots.exe EXAMPLE.txt OUTDIR\n", stderr);
    return 2;
  }
  const std::filesystem::path example = argv[1], out = argv[2];
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "deadwood-screenshots";
  std::filesystem::create_directories(data);
  std::filesystem::copy_file(example, data / "test.txt", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directories(out);

  deadwood::win::Form1 form;
  form.setDataDir(deadwood::toUtf8(data.wstring()) + "\\");
  form.setSeed(7);
  form.show();
  SendMessageW(form.control("Text5"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"3"));
  SendMessageW(form.control("Command1"), BM_CLICK, 0, 0);
  pumpFor(500);
  if (!form.form2()) {
    std::fputs("the example run drew nothing\n", stderr);
    return 1;
  }
  capture(form.hwnd(), out / "form1-windows.png");
  capture(form.form2()->hwnd(), out / "form2-windows.png");
  std::filesystem::remove_all(data);
  return 0;
}
