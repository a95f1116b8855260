// Temporary output files that a signal must not leave behind.
#pragma once

#include <csignal>
#include <string_view>

namespace linkage::batch {

/// For the program's main, once: SIGINT, SIGTERM and SIGHUP remove every
/// registered temporary file and then end the process by the same signal
/// (so that the shell sees 128 + the signal's number: 130, 143, 129), and
/// SIGPIPE is ignored so that a closed pipe is an ordinary write error.
/// Without it (in tests) the registry is kept but nothing acts on it.
/// Cannot fail.
void InstallSignalCleanup();

/// Registers the temporary file `name` in the directory open as
/// `directoryFd` for removal by a signal. Returns the registration, or -1
/// when the (small) registry is full or the name does not fit; the file is
/// then removed only by the normal path. Call with signals held.
int RegisterTemporary(int directoryFd, std::string_view name);

/// Forgets a registration (-1 is ignored). Cannot fail.
void UnregisterTemporary(int registration);

/// Holds SIGINT, SIGTERM and SIGHUP back while it lives, so that steps such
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

}  // namespace linkage::batch
