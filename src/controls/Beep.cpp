/*
 * Sends a beep to the hook kept in one function-local static, or to Qt while that is empty.
 */
#include "controls/Beep.h"

#include <QApplication>

namespace {
std::function<void()>& BeepHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void SystemBeep() {
    if (BeepHook())
        BeepHook()();
    else
        QApplication::beep();
}

void SetBeepHook(std::function<void()> hook) {
    BeepHook() = std::move(hook);
}
