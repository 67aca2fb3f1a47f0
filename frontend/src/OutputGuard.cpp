#include "deadwood/frontend/OutputGuard.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace deadwood {

void guardProcessOutput() {
#ifndef _WIN32
  std::signal(SIGXFSZ, SIG_IGN);
  // A reader gone (`| head -1`) makes the write fail with EPIPE, told as any
  // failed write, instead of killing the program with its files half written.
  std::signal(SIGPIPE, SIG_IGN);
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Read-only, so that a write to it fails as on a closed stream (EBADF).
    const int standIn = open("/dev/null", O_RDONLY);
    if (standIn >= 0 && standIn != fd) {
      dup2(standIn, fd);
      close(standIn);
    }
  }
#endif
}

}  // namespace deadwood
