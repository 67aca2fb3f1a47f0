// Looks at an installed deadwood from outside, as Windows and a user do.
//   deadwood-installed-check.exe PATH\deadwood.exe
//     starts the program, clicks Старт once, prints the seven result boxes
//     (name=text), then clicks Финиш and waits for the program to end; exit
//     status 0 when it came up, filled its boxes and ended.
//   deadwood-installed-check.exe --resources PATH.exe
//     prints what Explorer reads from a program: its icons, version resource
//     and manifest settings (key=value).
//   deadwood-installed-check.exe --registry HKLM|HKCU\KEY
//     prints the values of a key (name=value, a DWORD in decimal).
//   deadwood-installed-check.exe --shortcut PATH.lnk
//     prints a shortcut's target, arguments, folder and description.
//   deadwood-installed-check.exe --console PATH.lnk COMMAND
//     opens the shortcut's program as the shortcut does, types COMMAND and
//     exit into it and prints what it wrote.
// Everything is printed in UTF-8.

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "deadwood/Boxes.h"
#include "deadwood/frontend/WideText.h"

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

void print(const char* key, std::wstring_view value) {
  std::printf("%s=%s\n", key, toUtf8(value).c_str());
}

// The first icon group, as Explorer shows it: the sizes of its images.
void printIcons(HMODULE module, const wchar_t* path) {
  LPWSTR first = nullptr;
  EnumResourceNamesW(
      module, RT_GROUP_ICON,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
        *reinterpret_cast<LPWSTR*>(found) = name;
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&first));
  std::wstring sizes;
  if (HRSRC group = first ? FindResourceW(module, first, RT_GROUP_ICON) : nullptr) {
    // GRPICONDIR: three WORDs, then 14-byte entries, width first (0 is 256).
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, group)));
    const DWORD size = SizeofResource(module, group);
    const unsigned count = size >= 6 ? bytes[4] | bytes[5] << 8 : 0;
    for (unsigned i = 0; i < count && 6 + 14 * (i + 1) <= size; ++i) {
      const unsigned width = bytes[6 + 14 * i];
      sizes += (sizes.empty() ? L"" : L",") + std::to_wstring(width ? width : 256);
    }
  }
  print("icon-sizes", sizes);
  print("icons", std::to_wstring(ExtractIconExW(path, -1, nullptr, nullptr, 0)));
}

void printVersion(const wchar_t* path) {
  DWORD ignored = 0;
  std::vector<unsigned char> info(GetFileVersionInfoSizeW(path, &ignored));
  if (info.empty() || !GetFileVersionInfoW(path, 0, static_cast<DWORD>(info.size()), info.data())) return;
  void* value = nullptr;
  UINT length = 0;
  if (VerQueryValueW(info.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    print("fixed-version", std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwFileVersionLS)));
  }
  if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4) return;
  const auto* translation = static_cast<const WORD*>(value);
  wchar_t block[64];
  swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  for (const wchar_t* key : {L"FileVersion", L"ProductVersion", L"FileDescription", L"ProductName",
                             L"CompanyName", L"OriginalFilename"}) {
    if (VerQueryValueW(info.data(), (block + std::wstring(key)).c_str(), &value, &length) && length > 0)
      print(toUtf8(key).c_str(), static_cast<const wchar_t*>(value));
  }
}

void printManifest(HMODULE module) {
  HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  if (!manifest) return;
  const std::string_view text(static_cast<const char*>(LockResource(LoadResource(module, manifest))),
                              SizeofResource(module, manifest));
  const std::size_t setting = text.find("<longPathAware");
  const std::size_t value = setting == text.npos ? text.npos : text.find('>', setting);
  if (value != text.npos) print("longPathAware", toWide(text.substr(value + 1, text.find('<', value) - value - 1)));
  // Whether starting the program asks for an administrator.
  const std::size_t level = text.find("level=\"", text.find("<requestedExecutionLevel"));
  if (text.find("<requestedExecutionLevel") != text.npos && level != text.npos)
    print("requestedExecutionLevel", toWide(text.substr(level + 7, text.find('"', level + 7) - level - 7)));
}

int resources(const wchar_t* path) {
  HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return fail("cannot read the program's resources");
  printIcons(module, path);
  printVersion(path);
  printManifest(module);
  FreeLibrary(module);
  return 0;
}

// The values of a key of the 64-bit registry, ROOT\\path with ROOT HKLM or HKCU.
int registry(std::wstring_view path) {
  const std::size_t slash = path.find(L'\\');
  const std::wstring_view root = path.substr(0, slash);
  HKEY key = nullptr;
  if (slash == path.npos || (root != L"HKLM" && root != L"HKCU") ||
      RegOpenKeyExW(root == L"HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                    std::wstring(path.substr(slash + 1)).c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
    return fail("no such registry key");
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameLength = 256, type = 0;
    BYTE data[4096];
    DWORD size = sizeof(data) - sizeof(wchar_t);
    if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    std::string utf8Name = toUtf8(name);
    if (type == REG_DWORD) print(utf8Name.c_str(), std::to_wstring(*reinterpret_cast<const DWORD*>(data)));
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
      data[size] = data[size + 1] = 0;
      print(utf8Name.c_str(), reinterpret_cast<const wchar_t*>(data));
    }
  }
  RegCloseKey(key);
  return 0;
}

struct Shortcut {
  std::wstring target, arguments, folder, description;
};

bool readShortcut(const wchar_t* path, Shortcut& shortcut) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))))
    return false;
  IPersistFile* file = nullptr;
  bool read = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
              SUCCEEDED(file->Load(path, STGM_READ));
  if (read) {
    wchar_t text[INFOTIPSIZE] = {};
    link->GetPath(text, INFOTIPSIZE, nullptr, 0);
    shortcut.target = text;
    text[0] = 0;
    link->GetArguments(text, INFOTIPSIZE);
    shortcut.arguments = text;
    text[0] = 0;
    link->GetWorkingDirectory(text, INFOTIPSIZE);
    shortcut.folder = text;
    text[0] = 0;
    link->GetDescription(text, INFOTIPSIZE);
    shortcut.description = text;
  }
  if (file) file->Release();
  link->Release();
  return read;
}

int shortcut(const wchar_t* path) {
  Shortcut s;
  if (!readShortcut(path, s)) return fail("cannot read the shortcut");
  print("target", s.target);
  print("arguments", s.arguments);
  print("folder", s.folder);
  print("description", s.description);
  return 0;
}

// The console behind a shortcut, with a user typing into it.
int console(const wchar_t* path, const wchar_t* command) {
  Shortcut s;
  if (!readShortcut(path, s)) return fail("cannot read the shortcut");
  SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
  HANDLE inRead, inWrite, outRead, outWrite;
  if (!CreatePipe(&inRead, &inWrite, &inherited, 0) || !CreatePipe(&outRead, &outWrite, &inherited, 0))
    return fail("cannot make pipes");
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = outWrite;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + s.target + L"\" " + s.arguments;
  if (!CreateProcessW(s.target.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      s.folder.empty() ? nullptr : s.folder.c_str(), &startup, &process))
    return fail("cannot start the shortcut's program");
  CloseHandle(inRead);
  CloseHandle(outWrite);
  const std::string typed = toUtf8(command) + "\r\nexit\r\n";
  DWORD n = 0;
  WriteFile(inWrite, typed.data(), static_cast<DWORD>(typed.size()), &n, nullptr);
  CloseHandle(inWrite);
  std::string output;
  char buffer[4096];
  while (ReadFile(outRead, buffer, sizeof(buffer), &n, nullptr) && n > 0) output.append(buffer, n);
  CloseHandle(outRead);
  const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::fwrite(output.data(), 1, output.size(), stdout);
  return ended ? 0 : fail("the console did not end on exit");
}

int driveProgram(const wchar_t* path) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + std::wstring(path) + L"\"";
  if (!CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring_view mode = argc > 1 ? argv[1] : L"";
  if (argc == 3 && mode == L"--resources") return resources(argv[2]);
  if (argc == 3 && mode == L"--shortcut") return shortcut(argv[2]);
  if (argc == 3 && mode == L"--registry") return registry(argv[2]);
  if (argc == 4 && mode == L"--console") return console(argv[2], argv[3]);
  if (argc == 2 && !mode.starts_with(L"--")) return driveProgram(argv[1]);
  return fail("usage: deadwood-installed-check.exe [--resources PATH.exe | --shortcut PATH.lnk | "
              "--registry ROOT\\KEY | --console PATH.lnk COMMAND | PATH\\deadwood.exe]");
}
