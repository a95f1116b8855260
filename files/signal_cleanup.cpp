#include "signal_cleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>

namespace linkage::files {
namespace {

// A signal handler can reach only static data, so the registry is the one
// piece of program-wide state here. A run has at most two temporaries.
struct Registration {
    volatile sig_atomic_t used = 0;
    int directoryFd = -1;
    char name[NAME_MAX + 1] = {};
};

std::array<Registration, 8> registry;
volatile sig_atomic_t progressLineDrawn = 0;

// Signals that another process or the terminal sends at any moment; these
// can be held back. SIGXFSZ is among them since `kill -XFSZ` is one too.
constexpr int kAsynchronousSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                                        SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
// Signals of the process's own faults. Holding one back while the fault
// recurs would make the kernel kill the process without cleanup, so these
// are never held.
constexpr int kFaultSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS};

sigset_t AsynchronousSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kAsynchronousSignals) sigaddset(&set, signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
    return set;
}

extern "C" void RemoveTemporariesAndDie(int signal, siginfo_t* info, void*) {
    // The kernel's SIGXFSZ for a file-size limit comes from the process
    // itself; returning lets the write fail with EFBIG, an ordinary error.
    if (signal == SIGXFSZ && info != nullptr && info->si_code == SI_USER && info->si_pid == ::getpid()) return;
    RemoveRegisteredTemporaries();
    if (progressLineDrawn != 0) {
        static constexpr char kErase[] = "\r\033[K";  // as ProgressBar::Erase
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, kErase, sizeof kErase - 1);
        progressLineDrawn = 0;
    }
    // Die by the signal itself, so the caller sees how the run ended.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);  // held until this handler returns
}

void Install(int signal, const struct sigaction& action) {
    struct sigaction existing {};
    if (::sigaction(signal, nullptr, &existing) == 0 && existing.sa_handler == SIG_IGN) return;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalCleanup() {
    struct sigaction action {};
    action.sa_sigaction = RemoveTemporariesAndDie;
    action.sa_flags = SA_SIGINFO;
    action.sa_mask = AsynchronousSignals();  // one handler at a time
    for (const int signal : kAsynchronousSignals) Install(signal, action);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Install(signal, action);
    for (const int signal : kFaultSignals) Install(signal, action);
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

void RemoveRegisteredTemporaries() {
    for (Registration& entry : registry) {
        if (entry.used != 0) ::unlinkat(entry.directoryFd, entry.name, 0);  // async-signal-safe
    }
}

void NoteProgressLine(bool drawn) { progressLineDrawn = drawn ? 1 : 0; }

SignalsHeld::SignalsHeld() {
    const sigset_t set = AsynchronousSignals();
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace linkage::files
