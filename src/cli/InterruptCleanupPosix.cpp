#include "InterruptCleanup.h"

#include <array>
#include <csignal>
#include <unistd.h>

namespace {

// A signal handler can only read a plain buffer, not a std::string.
std::array<char, 4096> PendingPath{};

sigset_t HeldFrom;

extern "C" void RemovePendingAndDie(int signal) {
    if (PendingPath[0] != '\0')
        unlink(PendingPath.data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Every signal whose default is to end the process and that a handler may
// catch: from the terminal, from kill, from the system's limits (SIGXFSZ past
// "ulimit -f", SIGXCPU) and timers, SIGPIPE when it is not ignored, and the
// faults, so that even a crash leaves no file. SIGKILL and SIGSTOP cannot be
// caught.
sigset_t Watched() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal :
         {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
          SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS}) {
        sigaddset(&set, signal);
    }
    // Linux's own, which end the process too.
#ifdef SIGSTKFLT
    sigaddset(&set, SIGSTKFLT);
#endif
#ifdef SIGPWR
    sigaddset(&set, SIGPWR);
#endif
#ifdef SIGPOLL
    sigaddset(&set, SIGPOLL);
#endif
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        sigaddset(&set, signal);
#endif
    return set;
}

} // namespace

TInterruptHold::TInterruptHold() {
    const sigset_t watched = Watched();
    sigprocmask(SIG_BLOCK, &watched, &HeldFrom);
}

TInterruptHold::~TInterruptHold() {
    sigprocmask(SIG_SETMASK, &HeldFrom, nullptr);
}

void RemoveOnInterrupt(const std::string& path) {
    if (path.size() >= PendingPath.size())
        return;
    path.copy(PendingPath.data(), path.size());
    PendingPath[path.size()] = '\0';
    const sigset_t watched = Watched();
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&watched, signal) != 1)
            continue;
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler != SIG_DFL)
            continue; // an ignored signal stays ignored
        struct sigaction removeFile {};
        removeFile.sa_handler = RemovePendingAndDie;
        // The other watched signals wait while the file is removed, so two
        // arriving together cannot end the process half-way.
        removeFile.sa_mask = watched;
        sigaction(signal, &removeFile, nullptr);
    }
}

void ForgetOnInterrupt() {
    PendingPath[0] = '\0';
}
