/*
 * Helpers for window benchmark cases that run in one process on Linux, since the memory figures
 * come from /proc/self. A case shows the form first, because PrepareRun sets its controls and then
 * settles the event loop. Whatever is timed or counted afterwards starts with those repaints
 * already delivered.
 */
#include "WindowBenchShared.h"

#include "controls/SpinEdit.h"
#include "controls/TextBox.h"
#include "forms/MainFrm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench {

long StatusKiB(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon must follow the key directly, so a key that is only the start of a longer field
    // name does not match. strtol skips the padding and stops before the unit.
    while (std::getline(status, line))
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

void ResetPeak() {
    // "5" resets the peak resident set size to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool ShowForm(TMainForm& form) {
    MainForm = &form;
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

void PrepareRun(TMainForm& form, std::string_view commandTemplate, long count) {
    form.cxMemo1->setTextBytes(commandTemplate);
    form.cxSpinEdit1->setValue(1);
    form.cxSpinEdit100->setValue(count);
    Settle();
}

void Settle() {
    // Scintilla's idle work and the paints it asks for may post further
    // events, hence a few rounds.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

TPaintCounter::TPaintCounter(QWidget* widget) : QObject(widget) {
    // The widget is also the parent and deletes its children, so a counter on the stack must go
    // before the widget does.
    widget->installEventFilter(this);
}

bool TPaintCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint)
        ++paints_;
    // False passes the event on, so the widget still paints while being counted.
    return false;
}

void PrintFigure(const std::string& what, double value, const char* unit, double target,
                 const std::string& detail) {
    std::printf("  %-44s %9.1f %-3s target <= %-7g %-6s %s\n", what.c_str(), value, unit, target,
                value <= target ? "met" : "MISSED", detail.c_str());
}

void PrintFigure(const std::string& what, double value, const char* unit) {
    std::printf("  %-44s %9.1f %s\n", what.c_str(), value, unit);
}

} // namespace bench
