// Drives an installed deadwood.exe from outside, as a user would: starts it,
// clicks Старт once, prints the seven result boxes (name=text, UTF-8), then
// clicks Финиш and waits for the program to end.
//   deadwood-installed-check.exe PATH\deadwood.exe
// Exit status 0 when the program came up, filled its boxes and ended.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "deadwood/Boxes.h"
#include "deadwood/WideText.h"

using namespace deadwood;

namespace {

// Asked of the control itself: GetWindowText gives only the text a window of
// another process was created with.
std::wstring textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  const LRESULT n = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::vector<HWND> children(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

int fail(const char* what) {
  std::fprintf(stderr, "deadwood-installed-check: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return fail("usage: deadwood-installed-check.exe PATH\\deadwood.exe");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
  if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return fail("cannot start the program");
  WaitForInputIdle(process.hProcess, 30000);

  HWND form1 = nullptr;
  for (int i = 0; i < 300 && !form1; ++i) {
    form1 = FindWindowW(L"DeadwoodForm1", L"Form1");
    if (form1 && !IsWindowVisible(form1)) form1 = nullptr;  // still being made
    if (!form1) Sleep(100);
  }
  if (!form1) return fail("no window Form1");

  // Each result box follows its label in the window's order of controls.
  const std::vector<HWND> controls = children(form1);
  HWND start = nullptr, finish = nullptr;
  std::vector<std::pair<const ResultBoxEntry*, HWND>> results;
  const ResultBoxEntry* labelled = nullptr;
  for (HWND c : controls) {
    const std::wstring cls = classOf(c), text = textOf(c);
    if (cls == L"Button" && text == L"Старт") start = c;
    if (cls == L"Button" && text == L"Финиш") finish = c;
    if (cls == L"Static") {
      labelled = nullptr;
      for (const ResultBoxEntry& e : ResultBoxes)
        if (toWide(e.caption) == text) labelled = &e;
    }
    if (cls == L"Edit" && labelled) {
      results.emplace_back(labelled, c);
      labelled = nullptr;
    }
  }
  if (!start || !finish || results.size() != ResultBoxes.size()) return fail("controls of Form1 not found");

  // A button takes a click only in the window in front, as with the mouse.
  SetForegroundWindow(form1);
  // Returns when the estimate has ended: the click runs it.
  SendMessageW(start, BM_CLICK, 0, 0);
  int empty = 0;
  for (const auto& [entry, box] : results) {
    const std::string text = toUtf8(textOf(box));
    if (text.empty()) ++empty;
    std::printf("%s=%s\n", entry->name, text.c_str());
  }
  std::fflush(stdout);

  PostMessageW(finish, BM_CLICK, 0, 0);
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) return fail("the program did not end on Финиш");
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (code != 0) return fail("the program ended with a non-zero status");
  return empty == 0 ? 0 : fail("result boxes left empty");
}
