#include "InterruptCleanup.h"

#include <array>
#include <csignal>
#include <unistd.h>

namespace {

constexpr std::array WatchedSignals{SIGINT, SIGTERM, SIGHUP};

// A signal handler can only read a plain buffer, not a std::string.
std::array<char, 4096> PendingPath{};

sigset_t HeldFrom;

extern "C" void RemovePendingAndDie(int signal) {
    if (PendingPath[0] != '\0')
        unlink(PendingPath.data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

sigset_t Watched() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : WatchedSignals)
        sigaddset(&set, signal);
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
    for (const int signal : WatchedSignals) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler != SIG_DFL)
            continue; // an ignored signal stays ignored
        struct sigaction removeFile {};
        removeFile.sa_handler = RemovePendingAndDie;
        sigemptyset(&removeFile.sa_mask);
        sigaction(signal, &removeFile, nullptr);
    }
}

void ForgetOnInterrupt() {
    PendingPath[0] = '\0';
}
