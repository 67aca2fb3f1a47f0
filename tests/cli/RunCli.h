#pragma once
// Runs the built deadwood-cli in a folder and collects what it wrote: every
// test that starts the program goes through runCli.

#ifdef _WIN32
#include <windows.h>

#include "deadwood/frontend/WideText.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <utility>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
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
  int status = -1;  // exit status; 128 + the signal that ended it
  std::string out, err;
};

#ifndef _WIN32
// The address sanitizer reserves more address space than a limit on it
// (RLIMIT_AS) leaves the child: such a test is skipped under it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSanitizer = true;
#else
inline constexpr bool AddressSanitizer = false;
#endif

// Where the program's standard output goes.
enum class OutStream {
  Captured,    // a file, read back into CliRun::out
  Closed,      // no descriptor 1 at all
  Full,        // /dev/full: every write fails for want of space
  ReaderGone,  // a pipe whose reading end is closed, as `| head -1` leaves it
  Discarded,   // /dev/null
};
#endif

// One start of the program. Standard input is empty, standard error is
// captured; the child runs with the test's environment, LC_ALL=C unless
// `env` says otherwise (a developer's Russian locale must not change the
// separator under the tests' feet), and with the default action for the
// signals it may meet: it must protect itself, not inherit protection from
// the test.
struct CliCall {
  std::filesystem::path cwd;
  std::vector<std::string> args;
  std::map<std::string, std::string> env = {};  // Windows takes the separator from the regional settings all the same
  std::filesystem::path program = DEADWOOD_CLI_PATH;
#ifndef _WIN32
  OutStream out = OutStream::Captured;
  std::vector<std::pair<int, rlim_t>> limits = {};  // setrlimit in the child: resource, soft and hard limit
  std::function<void()> prepare = {};  // runs in the child last, just before the program starts
  // Sent to the child as soon as signalWhen() holds (polled, for a minute at
  // most); none without signalWhen.
  std::function<bool()> signalWhen = {};
  int signal = 0;
#endif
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

inline CliRun runCli(const CliCall& call) {
  TempDir capture;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const auto open = [&](const std::filesystem::path& path, DWORD access, DWORD creation) {
    return CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  const HANDLE in = open(L"NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = open(capture.path() / "out", GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = open(capture.path() / "err", GENERIC_WRITE, CREATE_ALWAYS);

  std::map<std::string, std::string> env = call.env;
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

  const std::wstring program = call.program.wstring();
  std::wstring commandLine = quotedArgument(program);
  for (const std::string& a : call.args) commandLine += L" " + quotedArgument(toWide(a));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                                      call.cwd.wstring().c_str(), &startup, &process);
  for (HANDLE h : {in, out, err}) CloseHandle(h);
  if (!started) throw std::runtime_error("cannot start " + call.program.string());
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
namespace detail {

// In the forked child, before the program starts: false when a step failed.
inline bool pointStdout(OutStream out) {
  switch (out) {
    case OutStream::Captured:
      return true;
    case OutStream::Closed:
      return close(1) == 0;
    case OutStream::Full:
    case OutStream::Discarded: {
      const int fd = open(out == OutStream::Full ? "/dev/full" : "/dev/null", O_WRONLY);
      return fd >= 0 && dup2(fd, 1) >= 0 && close(fd) == 0;
    }
    case OutStream::ReaderGone: {
      int ends[2];
      return pipe(ends) == 0 && dup2(ends[1], 1) >= 0 && close(ends[0]) == 0 && close(ends[1]) == 0;
    }
  }
  return false;
}

}  // namespace detail

inline CliRun runCli(const CliCall& call) {
  TempDir capture;
  const std::string outPath = (capture.path() / "out").string(), errPath = (capture.path() / "err").string();

  std::map<std::string, std::string> env = call.env;
  env.try_emplace("LC_ALL", "C");
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!env.contains(entry.substr(0, entry.find('=')))) envText.push_back(entry);
  }
  for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argText{call.program.string()};
  argText.insert(argText.end(), call.args.begin(), call.args.end());
  std::vector<char*> argv;
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork for " + call.program.string());
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(call.cwd.c_str()) != 0)
      _exit(125);
    close(in);
    close(out);
    close(err);
    if (!detail::pointStdout(call.out)) _exit(124);
    for (const int s : {SIGINT, SIGTERM, SIGPIPE, SIGXFSZ}) std::signal(s, SIG_DFL);
    for (const auto& [resource, value] : call.limits) {
      const rlimit l{value, value};
      if (setrlimit(resource, &l) != 0) _exit(124);
    }
    if (call.prepare) call.prepare();
    execve(argv[0], argv.data(), envp.data());
    _exit(126);
  }
  if (call.signalWhen) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!call.signalWhen() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    kill(pid, call.signal);
  }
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

inline CliRun runCli(const std::filesystem::path& cwd, const std::vector<std::string>& args,
                     std::map<std::string, std::string> env = {}) {
  return runCli(CliCall{cwd, args, std::move(env)});
}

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
