#include "forms/MainFrmOutputLimit.h"

#include "system/MemoryHeadroom.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

std::size_t TestingLimit = 0;

std::size_t MachineLimit() {
    // The system hands out memory it does not have and ends the process that
    // touches too much, so a run must stop by its own count, before it
    // starts. The count is what the run makes the box hold: the text, taken
    // in one allocation, and its index of lines with the copy made while
    // that grows; the piece on its way in adds a few MiB. A quarter of the
    // physical memory leaves the rest of the desktop, the program's other
    // text box and the output a user copies out of the box their room.
    const std::size_t quarter = PhysicalMemoryBytes() / 4;
    // The box counts its positions in 32 bits, so its text stays below 2 GiB
    // however large the machine.
    constexpr auto documentLimit = std::size_t{std::numeric_limits<std::int32_t>::max()};
    // A machine that does not say how much it has gets a modest limit.
    constexpr std::size_t unknownMemoryLimit = std::size_t{256} << 20;
    return quarter == 0 ? unknownMemoryLimit : std::min(quarter, documentLimit);
}

} // namespace

std::size_t GenerateOutputLimit() {
    if (TestingLimit != 0)
        return TestingLimit;
    static const std::size_t machineLimit = MachineLimit();
    // Where a limit of the process's own (ulimit -v, a control group, strict
    // overcommit) leaves less, the system refuses an allocation long before
    // the machine runs short: the run keeps within three quarters of that
    // room, and the rest is the program's own, to draw and to save with.
    const auto room = AllocatableBytes();
    return room ? std::min(machineLimit, *room - *room / 4) : machineLimit;
}

void SetGenerateOutputLimitForTesting(std::size_t bytes) {
    TestingLimit = bytes;
}
