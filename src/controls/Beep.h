// The system's default beep, with a hook so tests can count beeps instead of
// hearing them.
#pragma once

#include <functional>

void SystemBeep();

// Replaces the beep while set; an empty function restores the real one.
void SetBeepHook(std::function<void()> hook);
