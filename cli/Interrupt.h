#pragma once
// Ctrl-C or a termination request during a batch. The handler only notes the
// signal; each estimate in progress stops at its next look at the window's
// events (about once a millisecond), its files closed on the way out, and the
// batch starts no new file.

namespace deadwood::cli {

// From main: SIGINT and SIGTERM noted from now on (Ctrl-C and Ctrl-Break on a
// Windows console), except one the program was started to ignore. A second
// one ends the program at once, as without the handler.
void catchInterrupts();

// The signal noted (SIGINT or SIGTERM), or 0.
int interruptSignal();

// What a window's letEventsRun throws once a signal is noted, to abandon the
// estimate; no std::exception, so that no refusal of a file takes it for its own.
struct Interrupted {};

// Ends the program as the signal would have, now that its files are closed:
// the exit status a shell shows is 128 + the signal (130, 143).
[[noreturn]] void endByInterrupt(int signal);

}  // namespace deadwood::cli
