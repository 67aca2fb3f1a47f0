// Windows only: what a Windows user meets and a Linux shell or terminal
// would have taken care of: a console that takes UTF-16, wildcards left to
// the program, and a results file a spreadsheet keeps open.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Fixtures.h"
#include "RunCli.h"
#include "deadwood/Utf8Path.h"
#include "deadwood/frontend/WideText.h"

namespace deadwood::testing {
namespace {

void writeFile(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories((dir / utf8Path(name)).parent_path());
  std::ofstream(dir / utf8Path(name), std::ios::binary) << bytes;
}

// ---- wildcards ----

struct Pattern {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> files;  // as the program names them, in order; none: refused
};

class CliWildcards : public ::testing::TestWithParam<Pattern> {};

TEST_P(CliWildcards, ExpandedAsAShellWould) {
  const Pattern& p = GetParam();
  TempDir dir;
  for (const char* name : {"study/b.txt", "study/a.txt", "study/Б.txt", "study/Z.txt", "study/.скрытый.txt",
                           "study/c.dat", "study/ab.txt", "other/a.txt"})
    writeFile(dir.path(), name, PlotA);
  std::vector<std::string> args{"--json", "-n", "1", "--seed", "3"};
  args.insert(args.end(), p.args.begin(), p.args.end());
  const CliRun run = runCli(dir.path(), args);
  if (p.files.empty()) {
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(p.args.back()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ни один файл не подходит под шаблон"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    return;
  }
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> files;
  for (const std::string& line : lines(run.out)) files.push_back(nlohmann::json::parse(line).at("file"));
  EXPECT_EQ(files, p.files);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, CliWildcards,
    ::testing::Values(
        // Byte order of the UTF-8 names: capitals before small letters, Cyrillic after both.
        Pattern{"Star", {"study\\*.txt"}, {"study\\Z.txt", "study\\a.txt", "study\\ab.txt", "study\\b.txt", "study\\Б.txt"}},
        Pattern{"QuestionMarkIsOneLetter", {"study\\?.txt"}, {"study\\Z.txt", "study\\a.txt", "study\\b.txt", "study\\Б.txt"}},
        Pattern{"SlashesAsTyped", {"study/a*"}, {"study/a.txt", "study/ab.txt"}},
        Pattern{"DotFileOnlyByADot", {"study\\.*"}, {"study\\.скрытый.txt"}},
        Pattern{"InAFolderPart", {"*\\a.txt"}, {"other\\a.txt", "study\\a.txt"}},
        Pattern{"BesidePlainNames", {"other\\a.txt", "study\\a?.txt"}, {"other\\a.txt", "study\\ab.txt"}},
        Pattern{"NothingMatches", {"study\\a.txt", "study\\*.csv"}, {}},
        Pattern{"NoSuchFolder", {"нет\\*.txt"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a results file or table another program holds ----

struct Holder {
  const char* name;
  DWORD share;  // what the other program lets others do with the file
  std::vector<std::string> options;
  std::string held;
  std::string message;
};

class CliHeldFile : public ::testing::TestWithParam<Holder> {};

TEST_P(CliHeldFile, SaysToCloseItThere) {
  const Holder& h = GetParam();
  TempDir dir;
  writeFile(dir.path(), "участок.txt", PlotA);
  std::vector<std::string> args = h.options;
  for (const char* a : {"-n", "1", "--seed", "3", "участок.txt"}) args.push_back(a);
  // A table is replaced only by a table: the earlier one from a run.
  if (h.held.ends_with(".csv"))
    ASSERT_EQ(runCli(dir.path(), args).status, 0);
  else
    writeFile(dir.path(), h.held, "earlier\r\n");
  const auto contents = [&] {
    std::ifstream in(dir.path() / utf8Path(h.held), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string earlier = contents();
  const HANDLE held = CreateFileW((dir.path() / utf8Path(h.held)).wstring().c_str(), GENERIC_READ, h.share, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const CliRun run = runCli(dir.path(), args);
  CloseHandle(held);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(h.message + ": файл открыт в другой программе; закройте его там"), std::string::npos)
      << run.err;
  EXPECT_EQ(contents(), earlier);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, CliHeldFile,
    ::testing::Values(
        Holder{"ResultsSharingNothing", 0, {"--results"}, "Carbon_участок.txt",
               "Не удалось создать файл результатов Carbon_участок.txt"},
        Holder{"ResultsSharingReading", FILE_SHARE_READ, {"--results"}, "Carbon_участок.txt",
               "Не удалось создать файл результатов Carbon_участок.txt"},
        // A spreadsheet lets others read and write, not delete: the new table cannot take its place.
        Holder{"Table", FILE_SHARE_READ | FILE_SHARE_WRITE, {"--csv", "таблица.csv"}, "таблица.csv",
               "--csv: не удалось записать таблицу \"таблица.csv\""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the console ----

// The text of a console screen buffer, line by line without the blanks
// that fill each line to the buffer's width.
std::wstring screenText(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(buffer, &info)) return L"(no buffer)";
  std::wstring text;
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD n = 0;
    ReadConsoleOutputCharacterW(buffer, line.data(), info.dwSize.X, COORD{0, y}, &n);
    line.resize(n);
    line.erase(line.find_last_not_of(L' ') + 1);
    text += line;
    if (y < info.dwCursorPosition.Y) text += L'\n';
  }
  return text;
}

// Runs the program with one stream on a console screen buffer, the other to NUL.
std::wstring onConsole(const std::filesystem::path& cwd, const std::vector<std::string>& args, bool errToConsole) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  &inherit, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE) return L"(no screen buffer)";
  SetConsoleScreenBufferSize(buffer, COORD{400, 300});  // no line is wrapped
  const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
  const std::wstring program = toWide(DEADWOOD_CLI_PATH);
  std::wstring commandLine = quotedArgument(program);
  for (const std::string& a : args) commandLine += L" " + quotedArgument(toWide(a));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;
  startup.hStdOutput = errToConsole ? nul : buffer;
  startup.hStdError = errToConsole ? buffer : nul;
  PROCESS_INFORMATION process{};
  std::wstring text = L"(not started)";
  if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, cwd.wstring().c_str(),
                     &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    text = screenText(buffer);
  }
  CloseHandle(nul);
  CloseHandle(buffer);
  return text;
}

// The text without the line ends after its last line.
std::wstring trimmed(std::wstring text) {
  while (!text.empty() && text.back() == L'\n') text.pop_back();
  return text;
}

class CliConsole : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    // A console of the test's own, not the one (if any) it was started from.
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
  }
};

TEST_P(CliConsole, ShowsWhatARedirectedRunWrites) {
  const bool err = GetParam();
  TempDir dir;
  writeFile(dir.path(), "участок.txt", PlotA);
  // Text output and errors, in Cyrillic; two files, so a progress line is shown and wiped.
  const std::vector<std::string> args{"-n", "3", "--seed", "3", "участок.txt", "нет такого.txt"};
  const CliRun redirected = runCli(dir.path(), args);
  ASSERT_EQ(redirected.status, 1);
  const std::wstring expected = trimmed(toWide(err ? redirected.err : redirected.out));
  ASSERT_NE(expected.find(err ? L"Не удалось открыть файл данных" : L"Углерод (тС/га)"), std::wstring::npos);
  EXPECT_EQ(toUtf8(trimmed(onConsole(dir.path(), args, err))), toUtf8(expected));
}

INSTANTIATE_TEST_SUITE_P(Streams, CliConsole, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Error" : "Output"); });

}  // namespace
}  // namespace deadwood::testing
