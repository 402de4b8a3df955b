// A limit on the process's own memory, set in a child process for one check
// (the limit cannot be taken back in the process that sets it).
#pragma once

#include <QString>

#include <cstddef>
#include <vector>

struct TOwnMemoryLimit {
    QString name;
    int resource; // the system's own number for it
};

// The limits a process can set on itself here: the address space and the
// data segment on POSIX (ulimit -v, -d). None on Windows, whose job objects
// are set from outside.
std::vector<TOwnMemoryLimit> OwnMemoryLimits();

// Runs `check` in a child process whose `limit` stands `room` bytes above
// what it uses now; true when the child ran and `check` held.
bool HoldsUnderOwnLimit(const TOwnMemoryLimit& limit, std::size_t room,
                        bool (*check)(std::size_t room));
