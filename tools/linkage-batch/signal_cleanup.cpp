#include "signal_cleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>

namespace linkage::batch {
namespace {

// A signal handler can reach only static data, so the registry is the one
// piece of program-wide state here. A run has at most two temporaries.
struct Registration {
    volatile sig_atomic_t used = 0;
    int directoryFd = -1;
    char name[NAME_MAX + 1] = {};
};

std::array<Registration, 8> registry;

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporariesAndDie(int signal) {
    for (Registration& entry : registry) {
        if (entry.used != 0) ::unlinkat(entry.directoryFd, entry.name, 0);  // async-signal-safe
    }
    // Die by the signal itself, so the caller sees how the run ended.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);  // held until this handler returns
}

sigset_t CleanedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kCleanedSignals) sigaddset(&set, signal);
    return set;
}

}  // namespace

void InstallSignalCleanup() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndDie;
    action.sa_mask = CleanedSignals();  // one handler at a time
    for (const int signal : kCleanedSignals) {
        struct sigaction existing {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &existing) == 0 && existing.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

int RegisterTemporary(int directoryFd, std::string_view name) {
    if (name.size() > NAME_MAX) return -1;
    for (std::size_t i = 0; i < registry.size(); ++i) {
        Registration& entry = registry[i];
        if (entry.used != 0) continue;
        entry.directoryFd = directoryFd;
        name.copy(entry.name, name.size());
        entry.name[name.size()] = '\0';
        entry.used = 1;  // last: the handler sees a registration only when complete
        return static_cast<int>(i);
    }
    return -1;
}

void UnregisterTemporary(int registration) {
    if (registration < 0 || static_cast<std::size_t>(registration) >= registry.size()) return;
    registry[static_cast<std::size_t>(registration)].used = 0;
}

SignalsHeld::SignalsHeld() {
    const sigset_t set = CleanedSignals();
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace linkage::batch
