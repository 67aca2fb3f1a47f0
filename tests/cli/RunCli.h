#pragma once
// Runs the built deadwood-cli in a folder and collects what it wrote.

#ifdef _WIN32
#include <windows.h>

#include "deadwood/WideText.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace deadwood::testing {

struct CliRun {
  int status = -1;  // exit status
  std::string out, err;
};

#ifdef _WIN32
// One argument as the C runtime's command-line parser reads it back.
inline std::wstring quotedArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// Windows takes the decimal separator from the regional settings, not from
// the environment; `env` is passed on all the same.
inline CliRun runCli(const std::filesystem::path& cwd, const std::vector<std::string>& args,
                     std::map<std::string, std::string> env = {}) {
  TempDir capture;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const auto open = [&](const std::filesystem::path& path, DWORD access, DWORD creation) {
    return CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  const HANDLE in = open(L"NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = open(capture.path() / "out", GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = open(capture.path() / "err", GENERIC_WRITE, CREATE_ALWAYS);

  env.try_emplace("LC_ALL", "C");
  std::wstring block;
  if (wchar_t* current = GetEnvironmentStringsW()) {
    for (const wchar_t* e = current; *e; e += wcslen(e) + 1) {
      const std::string entry = toUtf8(e);
      if (!env.contains(entry.substr(0, entry.find('=')))) block += std::wstring(e) + L'\0';
    }
    FreeEnvironmentStringsW(current);
  }
  for (const auto& [key, value] : env) block += toWide(key + "=" + value) + L'\0';
  block += L'\0';

  const std::wstring program = toWide(DEADWOOD_CLI_PATH);
  std::wstring commandLine = quotedArgument(program);
  for (const std::string& a : args) commandLine += L" " + quotedArgument(toWide(a));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                                      cwd.wstring().c_str(), &startup, &process);
  for (HANDLE h : {in, out, err}) CloseHandle(h);
  if (!started) throw std::runtime_error("cannot start " DEADWOOD_CLI_PATH);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  CliRun run;
  run.status = static_cast<int>(code);
  run.out = capture.read("out");
  run.err = capture.read("err");
  return run;
}
#else
// The child runs in `cwd` with the environment of the test, LC_ALL=C unless
// `env` says otherwise: a developer's Russian locale must not change the
// separator under the tests' feet.
inline CliRun runCli(const std::filesystem::path& cwd, const std::vector<std::string>& args,
                     std::map<std::string, std::string> env = {}) {
  TempDir capture;
  const std::string outPath = (capture.path() / "out").string(), errPath = (capture.path() / "err").string();

  env.try_emplace("LC_ALL", "C");
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    if (!env.contains(key)) envText.push_back(entry);
  }
  for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argText{DEADWOOD_CLI_PATH};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error(std::string("cannot start ") + argv[0]);
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0) {
  }

  CliRun run;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.out = capture.read("out");
  run.err = capture.read("err");
  return run;
}
#endif

// The output's lines, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    result.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

}  // namespace deadwood::testing
