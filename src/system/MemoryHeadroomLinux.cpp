#include "system/MemoryHeadroom.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using TRoom = std::optional<std::size_t>;

TRoom Least(TRoom a, TRoom b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

std::size_t RoomUnder(std::uint64_t limit, std::uint64_t used) {
    return limit > used ? static_cast<std::size_t>(limit - used) : 0;
}

// A "Name:   1234 kB" line of /proc/self/status or /proc/meminfo, in bytes.
std::optional<std::uint64_t> KilobyteField(const char* file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, name.size() + 1, name + ":") != 0)
            continue;
        std::istringstream fields(line.substr(name.size() + 1));
        std::uint64_t kilobytes = 0;
        if (fields >> kilobytes)
            return kilobytes * 1024;
        return std::nullopt;
    }
    return std::nullopt;
}

// A file holding one number, or "max" (cgroup v2) for none.
std::optional<std::uint64_t> NumberIn(const std::string& file) {
    std::ifstream in(file);
    std::uint64_t value = 0;
    if (in >> value)
        return value;
    return std::nullopt;
}

TRoom UnderResourceLimit(int resource, const char* usedField) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const auto used = KilobyteField("/proc/self/status", usedField);
    return RoomUnder(limit.rlim_cur, used.value_or(0));
}

// The control group's limit counts the group's whole use, from its own
// folder up to the root of the hierarchy, each level with a limit of its own.
TRoom UnderControlGroup() {
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    TRoom room;
    while (std::getline(groups, line)) {
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        std::string root;
        std::string limitFile;
        std::string usageFile;
        if (controllers.empty()) { // cgroup v2
            root = "/sys/fs/cgroup";
            limitFile = "/memory.max";
            usageFile = "/memory.current";
        } else if (controllers == "memory" || controllers.find("memory,") == 0 ||
                   controllers.find(",memory") != std::string::npos) {
            root = "/sys/fs/cgroup/memory";
            limitFile = "/memory.limit_in_bytes";
            usageFile = "/memory.usage_in_bytes";
        } else {
            continue;
        }
        for (;;) {
            const std::string folder = root + (path == "/" ? "" : path);
            const auto limit = NumberIn(folder + limitFile);
            const auto usage = NumberIn(folder + usageFile);
            // cgroup v1 writes "no limit" as a number near 2^63.
            if (limit && usage && *limit < (std::uint64_t{1} << 62))
                room = Least(room, RoomUnder(*limit, *usage));
            if (path.empty() || path == "/")
                break;
            const auto slash = path.find_last_of('/');
            path = slash == 0 ? "/" : path.substr(0, slash);
        }
    }
    return room;
}

// Under strict overcommit (mode 2) the system refuses any allocation past
// its commit limit, whatever memory is free.
TRoom UnderCommitLimit() {
    std::ifstream mode("/proc/sys/vm/overcommit_memory");
    int overcommit = 0;
    if (!(mode >> overcommit) || overcommit != 2)
        return std::nullopt;
    const auto limit = KilobyteField("/proc/meminfo", "CommitLimit");
    const auto committed = KilobyteField("/proc/meminfo", "Committed_AS");
    if (!limit || !committed)
        return std::nullopt;
    return RoomUnder(*limit, *committed);
}

} // namespace

std::size_t PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

std::optional<std::size_t> AllocatableBytes() {
    TRoom room = UnderResourceLimit(RLIMIT_AS, "VmSize");
    // Since Linux 4.7 the data limit counts every private writable mapping,
    // which is what VmData reports.
    room = Least(room, UnderResourceLimit(RLIMIT_DATA, "VmData"));
    room = Least(room, UnderControlGroup());
    room = Least(room, UnderCommitLimit());
    return room;
}
