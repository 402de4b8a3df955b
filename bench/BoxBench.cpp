// The output box after a run: editing, moving, selecting, copying and
// saving, each timed from the key (or the dialog's Save) until the window
// has repainted, with the memory the copy takes.
#include "WindowBenchShared.h"
#include "controls/TextBox.h"
#include "forms/MainFrm.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

using Sci = QsciScintillaBase;

// Both figures run from the same start, so totalMs contains handlerMs: a handler of 3 ms and a
// repaint of 12 ms give 3 and 15, not 3 and 12.
struct TTimed {
    double handlerMs;
    double totalMs;
};

// One action from its start until the window has repainted.
template <class Action> TTimed Time(Action action) {
    // Clears what an earlier action left pending before the clock starts; otherwise its repaint
    // would be charged to this one.
    Settle();
    const auto start = Clock::now();
    action();
    const double handler = MsSince(start);
    Settle();
    return {handler, MsSince(start)};
}

std::string Detail(const TTimed& timed) {
    char text[64];
    std::snprintf(text, sizeof text, "(handler %.1f ms)", timed.handlerMs);
    return text;
}

// Counts the key releases that reach the box itself.
class TKeyArrivals : public QObject {
public:
    explicit TKeyArrivals(QWidget& widget) { widget.installEventFilter(this); }
    bool arrived() const { return arrived_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A latch that stays true once set. The release is the last event of a key click, so by
        // the time it shows up the press has already been through the box.
        arrived_ = arrived_ || event->type() == QEvent::KeyRelease;
        // False passes the event on to the box; true would swallow the key being timed.
        return false;
    }

private:
    bool arrived_ = false;
};

// A key pressed and released in the box. Where a screen reader listens, Qt's
// bridge hands every key to the reader's registry first (a reader may take
// it) and gives it to the box only when the registry has answered; a key's
// time runs until the box has had it.
template <class Press> void Keystroke(TTextBox& box, Press press) {
    // The filter must be in place before the press: without a bridge, keyClick delivers the
    // release before it returns, and the loop below then ends at once.
    TKeyArrivals arrivals(box);
    press();
    const auto start = Clock::now();
    // This clock only limits the wait. A key that never arrives ends it after 5 s and shows as a
    // very large figure instead of hanging the run.
    while (!arrivals.arrived() && MsSince(start) < 5000)
        QCoreApplication::processEvents();
}

void Key(TTextBox& box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The cast selects keyClick's overload for key codes; Type uses the one for characters.
    Keystroke(box, [&] { QTest::keyClick(&box, static_cast<Qt::Key>(key), modifiers); });
}

void Type(TTextBox& box, char character) {
    Keystroke(box, [&] { QTest::keyClick(&box, character); });
}

} // namespace

void PrintEdits(TTextBox& box) {
    const long length = box.SendScintilla(Sci::SCI_GETLENGTH);
    const long lines = box.SendScintilla(Sci::SCI_GETLINECOUNT);
    const struct {
        const char* name;
        long position;
    } places[] = {
        {"start", 0},
        {"middle", box.SendScintilla(Sci::SCI_POSITIONFROMLINE, lines / 2) + 5},
        {"end", length},
    };
    for (const auto& place : places) {
        box.SendScintilla(Sci::SCI_GOTOPOS, place.position);
        Settle();
        const std::string at = std::string(" at the ") + place.name;
        // The order matters: Backspace needs the typed x to delete, and undo needs an edit to take
        // back.
        const TTimed typed = Time([&] { Type(box, 'x'); });
        PrintFigure("typed character" + at, typed.totalMs, "ms", 20, Detail(typed));
        const TTimed backspace = Time([&] { Key(box, Qt::Key_Backspace); });
        PrintFigure("Backspace" + at, backspace.totalMs, "ms", 20, Detail(backspace));
        const TTimed undo = Time([&] { Key(box, Qt::Key_Z, Qt::ControlModifier); });
        PrintFigure("undo" + at, undo.totalMs, "ms", 20, Detail(undo));
    }
}

void PrintMoves(TTextBox& box) {
    // From the very start Ctrl+End has to cross the whole text. Ctrl+Home then crosses it back,
    // which leaves Page Down starting from the top.
    box.SendScintilla(Sci::SCI_GOTOPOS, 0L);
    Settle();
    const TTimed end = Time([&] { Key(box, Qt::Key_End, Qt::ControlModifier); });
    PrintFigure("Ctrl+End", end.totalMs, "ms", 30, Detail(end));
    const TTimed home = Time([&] { Key(box, Qt::Key_Home, Qt::ControlModifier); });
    PrintFigure("Ctrl+Home", home.totalMs, "ms", 30, Detail(home));
    const TTimed pageDown = Time([&] { Key(box, Qt::Key_PageDown); });
    PrintFigure("Page Down", pageDown.totalMs, "ms", 30, Detail(pageDown));
    QScrollBar* bar = box.verticalScrollBar();
    const TTimed drag = Time([&] {
        // The moves of a real drag: Qt emits sliderMoved from setSliderPosition only while the
        // slider is down.
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum() / 2);
        bar->setSliderDown(false);
    });
    PrintFigure("scroll bar dragged to the middle", drag.totalMs, "ms", 30, Detail(drag));
}

void PrintSelectAll(TTextBox& box, long textBytes) {
    // Growth is the peak after the action less the resident size before it. The reset has to come
    // between the two, or the peak of the run itself would still stand in VmHWM.
    const long before = StatusKiB("VmRSS");
    ResetPeak();
    const TTimed selectAll = Time([&] { Key(box, Qt::Key_A, Qt::ControlModifier); });
    PrintFigure("select all", selectAll.totalMs, "ms", 50, Detail(selectAll));
    const double grownMiB = (StatusKiB("VmHWM") - before) / 1024.0;
    // For a text of 200 MiB the target is 20 MiB, so even one full copy would miss it clearly.
    PrintFigure("select all, peak memory grown by", grownMiB, "MiB", textBytes / 1048576.0 / 10,
                "(a tenth of the text: no copy of it)");
    // Drops the full selection and puts the caret halfway, so that the next key selects the second
    // half of the text.
    box.SendScintilla(Sci::SCI_GOTOPOS, box.SendScintilla(Sci::SCI_GETLENGTH) / 2);
    Settle();
    const long beforeToEnd = StatusKiB("VmRSS");
    ResetPeak();
    const TTimed toEnd =
        Time([&] { Key(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); });
    PrintFigure("Shift+Ctrl+End from the middle", toEnd.totalMs, "ms", 50, Detail(toEnd));
    PrintFigure("Shift+Ctrl+End, peak memory grown by", (StatusKiB("VmHWM") - beforeToEnd) / 1024.0,
                "MiB", textBytes / 1048576.0 / 10, "(a tenth of the text: no copy of it)");
    box.selectAll();
    Settle();
    QClipboard* clipboard = QApplication::clipboard();
    // Platforms without a primary selection, such as Windows, have nothing to fetch; the selection
    // is left in place.
    if (!clipboard->supportsSelection())
        return;
    const auto start = Clock::now();
    const QMimeData* primary = clipboard->mimeData(QClipboard::Selection);
    // The fetch belongs inside the timed span. A missing selection counts as 0 bytes and is then
    // reported as a mismatch below.
    const qsizetype fetched = primary ? primary->data(QStringLiteral("text/plain")).size() : 0;
    PrintFigure("the primary selection, fetched when asked", MsSince(start), "ms");
    const long length = box.SendScintilla(Sci::SCI_GETLENGTH);
    if (fetched != length)
        std::printf("  the primary selection held %lld bytes, not the text's %ld\n",
                    static_cast<long long>(fetched), length);
}

namespace {

void PrintCopy(TTextBox& box, long textBytes) {
    const double textMiB = textBytes / 1048576.0;
    // Selected and settled before memory is read, so the figures hold the copy alone and not the
    // selecting.
    box.selectAll();
    Settle();
    const long before = StatusKiB("VmRSS");
    ResetPeak();
    const TTimed copy = Time([&] { Key(box, Qt::Key_C, Qt::ControlModifier); });
    PrintFigure("Ctrl+C of everything", copy.totalMs, "ms", 500, Detail(copy));
    PrintFigure("Ctrl+C, extra peak memory", (StatusKiB("VmHWM") - before) / 1024.0, "MiB",
                2 * textMiB, "(2 x the text)");
    // The clipboard's own copy is the text once.
    PrintFigure("Ctrl+C, held afterwards", (StatusKiB("VmRSS") - before) / 1024.0, "MiB",
                textMiB * 1.05, "(the clipboard's copy of the text)");
    // Lets go of the clipboard's text and the selection, so that neither weighs on the saves that
    // follow.
    QApplication::clipboard()->clear();
    box.SendScintilla(Sci::SCI_SETEMPTYSELECTION, 0L);
    Settle();
}

// A plain write and fsync of the box's bytes, straight from its buffer.
double PlainWriteMs(TTextBox& box, const QString& path) {
    const auto start = Clock::now();
    const long length = box.SendScintilla(Sci::SCI_GETLENGTH);
    // Scintilla's pointer holds only until the text next changes, so nothing here may edit the box
    // before the last write.
    const auto* bytes =
        static_cast<const char*>(box.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    const int file = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    long done = 0;
    // One write may take fewer bytes than asked, so the loop goes on from where the last one
    // stopped.
    while (file >= 0 && done < length) {
        const ssize_t written = ::write(file, bytes + done, static_cast<size_t>(length - done));
        if (written <= 0)
            break;
        done += written;
    }
    if (file >= 0) {
        ::fsync(file);
        ::close(file);
    }
    return MsSince(start);
}

// 保存结果 through the real dialog: the clock starts when Save is pressed.
double SaveMs(TMainForm& form, const QString& path) {
    // Set by the timer's lambda while the click at the end is still inside the dialog's own event
    // loop, which is what keeps the timer firing.
    Clock::time_point accepted{};
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before Save is pressed, so that no later tick, run from a nested event loop, can
        // press it again.
        poll.stop();
        // These object names belong to Qt's own file dialog; a native one has no such children.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // Read after the path is filled in, so finding the dialog and setting its name cost
        // nothing in the figure.
        accepted = Clock::now();
        buttons->button(QDialogButtonBox::Save)->click();
    });
    poll.start();
    form.cxButton2->click();
    return MsSince(accepted);
}

// The middle of a few figures: one slow fsync on a shared disk must not
// decide the comparison either way.
double Median(std::vector<double> values) {
    // The vector is a copy, so sorting leaves the caller's figures in run order. It needs at least
    // one value; with five, index 2 is the middle.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Paired runs, a plain write then a save of the same bytes, each to a new
// file, so that both meet the same disk at the same moment.
void PrintSave(TMainForm& form) {
    constexpr int pairs = 5;
    const QString folder = QDir::tempPath();
    const QString plainPath = folder + QStringLiteral("/vemora-bench-plain.txt");
    const QString savedPath = folder + QStringLiteral("/vemora-bench-saved.txt");
    std::vector<double> plain, saved, ratios;
    qint64 savedBytes = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        plain.push_back(PlainWriteMs(*form.cxMemo2, plainPath));
        // Removed after each run so that the next one creates its file anew; for the saved file
        // this also keeps the dialog from asking about overwriting.
        QFile::remove(plainPath);
        saved.push_back(SaveMs(form, savedPath));
        savedBytes = QFileInfo(savedPath).size();
        QFile::remove(savedPath);
        // Divided within the pair: a plain write of 100 ms and a save of 110 ms give 1.1, printed
        // as 110 % against the limit of 115.
        ratios.push_back(saved.back() / plain.back());
    }
    PrintFigure("plain write and fsync of the text, median", Median(plain), "ms");
    PrintFigure("保存结果, from Save to done, median", Median(saved), "ms", Median(plain) * 1.15,
                "(1.15 x the plain write)");
    PrintFigure("保存结果 over the plain write, pair by pair", Median(ratios) * 100, "%", 115,
                "(median of " + std::to_string(pairs) + " pairs)");
    // Checks the size from the last pair only.
    if (savedBytes != form.cxMemo2->SendScintilla(Sci::SCI_GETLENGTH))
        std::printf("  the saved file holds %lld bytes, not the box's\n",
                    static_cast<long long>(savedBytes));
}

} // namespace

int RunBoxCase(TMainForm& form, long count) {
    PrepareRun(form, "ping 192.168.1.%d", count);
    TTextBox& box = *form.cxMemo2;
    const auto start = Clock::now();
    form.cxButton1->click();
    Settle();
    const double runMs = MsSince(start);
    // Taken before the edits; the few bytes they change do not matter to targets counted in MiB.
    const long textBytes = box.SendScintilla(Sci::SCI_GETLENGTH);
    std::printf("after a run of %ld commands (%.1f MiB, %.0f ms from click to repainted):\n", count,
                textBytes / 1048576.0, runMs);
    // The keys that follow are meant for the box, so it takes the focus from the button first.
    box.setFocus(Qt::OtherFocusReason);
    PrintEdits(box);
    PrintMoves(box);
    PrintSelectAll(box, textBytes);
    PrintCopy(box, textBytes);
    PrintSave(form);
    return 0;
}

} // namespace bench
