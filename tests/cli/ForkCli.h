#pragma once
// Runs the built deadwood-cli in a forked child that is set up first: a
// file-size or memory limit, a standard output that is closed or full. What
// the child writes to standard output and error is collected as by runCli.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "RunCli.h"

namespace deadwood::testing {

// `prepare` runs in the child after standard output and error point at the
// capture files, just before the program starts; it may replace them.
inline CliRun runCliPrepared(const std::filesystem::path& cwd, const std::vector<std::string>& args,
                             const std::function<void()>& prepare) {
  TempDir capture;
  const std::string outPath = (capture.path() / "out").string(), errPath = (capture.path() / "err").string();
  std::vector<std::string> argText{DEADWOOD_CLI_PATH};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string locale = "LC_ALL=C";
  char* envp[] = {locale.data(), nullptr};

  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(cwd.c_str()) != 0)
      _exit(125);
    close(in);
    close(out);
    close(err);
    // The program must protect itself, not inherit protection from the test.
    std::signal(SIGXFSZ, SIG_DFL);
    prepare();
    execve(argv[0], argv.data(), envp);
    _exit(126);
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

}  // namespace deadwood::testing
