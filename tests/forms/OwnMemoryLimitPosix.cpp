/*
 * Measures the process's present use from /proc/self/status in a forked child, adds the room, sets
 * the limit there and runs the check under it. The parent only waits and reads the exit status, so
 * its own limits stay as they were.
 */
#include "OwnMemoryLimit.h"

#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
std::size_t StatusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string field;
    std::size_t kilobytes = 0;
    while (status >> field)
        if (field == name + ":" && status >> kilobytes)
            return kilobytes * 1024;
    return 0;
}

// What /proc/self/status calls the part each limit bounds.
std::string UsedField(int resource) {
    return resource == RLIMIT_AS ? "VmSize" : "VmData";
}

} // namespace

std::vector<TOwnMemoryLimit> OwnMemoryLimits() {
    return {{QStringLiteral("address space (ulimit -v)"), int(RLIMIT_AS)},
            {QStringLiteral("data (ulimit -d)"), int(RLIMIT_DATA)}};
}

// The child reports through its exit status.
bool HoldsUnderOwnLimit(const TOwnMemoryLimit& limit, std::size_t room,
                        bool (*check)(std::size_t room)) {
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const rlim_t bytes = StatusBytes(UsedField(limit.resource)) + room;
        // Soft and hard limit alike, so an unprivileged child cannot raise it again.
        const rlimit limits{bytes, bytes};
        if (::setrlimit(limit.resource, &limits) != 0)
            ::_exit(3);
        ::_exit(check(room) ? 0 : 1);
    }
    int status = 0;
    // A child killed by a signal counts as a failure too, not only a nonzero exit.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
