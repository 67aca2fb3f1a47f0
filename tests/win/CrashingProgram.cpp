// Not a test of the program: reads through a null pointer, for the test that
// a crash under the test prefix ends at once, with wine's backtrace.
#include <cstdio>

int main() {
  std::puts("reading through a null pointer");
  std::fflush(stdout);
  volatile int* nowhere = nullptr;
  return *nowhere;
}
