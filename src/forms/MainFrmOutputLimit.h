// How much output one press of "生成命令" may produce before it stops with
// "Out of memory" instead of letting the machine run short.
#pragma once

#include <cstddef>

// Bytes of output plus the box's index of its lines (see MainFrmGenerate.cpp):
// the machine's own limit, or less where the process's own limits leave less
// room, unless a test has set one.
std::size_t GenerateOutputLimit();

// A small limit lets a test reach the out-of-memory path quickly; 0 goes
// back to the machine's own. Nothing in the program calls it.
void SetGenerateOutputLimitForTesting(std::size_t bytes);
