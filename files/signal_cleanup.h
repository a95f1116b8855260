// Temporary output files that a signal must not leave behind, and a progress
// bar that it must not leave on the terminal.
#pragma once

#include <csignal>
#include <string_view>

namespace linkage::files {

/// For the program's main, once: every signal whose default action ends the
/// process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, the
/// real-time signals, a crash's SIGSEGV or SIGABRT, ...) removes every
/// registered temporary file and erases a progress bar that is drawn, then
/// ends the process by the same signal (so that the shell sees 128 + the
/// signal's number: 130, 143, 129). A signal ignored by whoever started the
/// program (nohup) stays ignored. SIGPIPE is ignored so that a closed pipe
/// is an ordinary write error, and so is the SIGXFSZ of a file-size limit,
/// which then fails the write with EFBIG (a SIGXFSZ sent by another process
/// ends the run like the others). Without it (in tests) the registry is kept
/// but nothing acts on it. Cannot fail.
void InstallSignalCleanup();

/// Registers the temporary file `name` in the directory open as
/// `directoryFd` for removal by a signal. Returns the registration, or -1
/// when the (small) registry is full or the name does not fit; the file is
/// then removed only by the normal path. Call with signals held.
int RegisterTemporary(int directoryFd, std::string_view name);

/// Forgets a registration (-1 is ignored). Cannot fail.
void UnregisterTemporary(int registration);

/// Removes every registered temporary file now, for a path that ends the
/// process without unwinding. Async-signal-safe; cannot fail.
void RemoveRegisteredTemporaries();

/// Tells the signal handlers whether a progress bar is drawn on standard
/// error, so that a signal erases it before the process ends. Cannot fail.
void NoteProgressLine(bool drawn);

/// Holds the asynchronous signals back while it lives, so that steps such
/// as creating and registering a temporary, or renaming two finished files
/// into place, happen whole; a signal that came meanwhile acts when it ends.
class SignalsHeld {
public:
    SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld();

private:
    sigset_t previous_;
};

}  // namespace linkage::files
