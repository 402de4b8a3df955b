// What the window benchmark's cases share: the shown main window, a run of
// the generate action, the process's memory, the event loop let run until
// the window has repainted, and one way of printing a figure against its
// target.
#pragma once

#include <QObject>

#include <chrono>
#include <string>
#include <string_view>

class QWidget;
class TMainForm;
class TTextBox;

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A figure in kB from /proc/self/status: VmRSS now, VmHWM the peak so far.
long StatusKiB(std::string_view key);
// Starts the peak (VmHWM) afresh from the memory held now.
void ResetPeak();

// Shows the main window and waits until it is on screen; false if it never is.
bool ShowForm(TMainForm& form);
// Sets the template, base 1 for parameter 1 and the command count.
void PrepareRun(TMainForm& form, std::string_view commandTemplate, long count);
// Lets the event loop deliver what is pending: the paints above all.
void Settle();

// Counts the paints of one widget (the output box's viewport).
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* widget);
    int paints() const { return paints_; }
    void reset() { paints_ = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int paints_ = 0;
};

// "  <what> <value> <unit>  target <relation> <target>: met|MISSED"
void PrintFigure(const std::string& what, double value, const char* unit, double target,
                 const std::string& detail = {});
void PrintFigure(const std::string& what, double value, const char* unit);

// The output box's edits at its start, middle and end; its moves; select
// all and selecting to the end; each printed against its target.
void PrintEdits(TTextBox& box);
void PrintMoves(TTextBox& box);
void PrintSelectAll(TTextBox& box, long textBytes);

// The cases, each for one fresh process.
int RunBoxCase(TMainForm& form, long count);
int RunLinesCase(TMainForm& form, long lineBytes, long count);
// The run and the box's edits with a screen reader listening, and its
// questions (ReaderBench.cpp).
int RunReaderCase(TMainForm& form, long count);

} // namespace bench
