#include "Interrupt.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace deadwood::cli {
namespace {

std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may touch only a lock-free atomic");

#ifdef _WIN32
BOOL WINAPI onConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  int expected = 0;
  // The second press ends the program, as the first would without us.
  if (!noted.compare_exchange_strong(expected, SIGINT)) return FALSE;
  return TRUE;
}
#else
extern "C" void onSignal(int signal) {
  int expected = 0;
  noted.compare_exchange_strong(expected, signal);
}
#endif

}  // namespace

void catchInterrupts() {
#ifdef _WIN32
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
#else
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // A write under way goes on rather than failing (EINTR); the second
    // signal finds the default again.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
#endif
}

int interruptSignal() { return noted.load(); }

void endByInterrupt(int signal) {
  std::fflush(nullptr);
#ifndef _WIN32
  std::signal(signal, SIG_DFL);
  std::raise(signal);
#endif
  std::_Exit(128 + signal);
}

}  // namespace deadwood::cli
