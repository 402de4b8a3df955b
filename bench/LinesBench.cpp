// A run of long commands: the run's time against the same bytes as lines
// of about 100 bytes, the output box's paints during the run (there should
// be none: only the bar is painted), and the first repaint, a keystroke and
// Ctrl+End afterwards.
#include "WindowBenchShared.h"
#include "controls/TextBox.h"
#include "forms/MainFrm.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <string>

namespace bench {
namespace {

using Sci = QsciScintillaBase;

// A template of about `bytes` bytes: words and spaces, as a pasted text
// would have, and one placeholder.
std::string LongTemplate(long bytes) {
    static const std::string words = "echo copy the file to host 192.168.1.";
    std::string text;
    text.reserve(static_cast<std::size_t>(bytes));
    while (static_cast<long>(text.size() + words.size()) < bytes - 2)
        text += words;
    text.append(static_cast<std::size_t>(bytes - 2 - static_cast<long>(text.size())), 'x');
    return text + "%d";
}

struct TRun {
    double runMs;
    int boxPaints;
    long bytes;
};

TRun Run(TMainForm& form, TPaintCounter& boxPaints) {
    boxPaints.reset();
    const auto start = Clock::now();
    form.cxButton1->click();
    const double runMs = MsSince(start);
    return {runMs, boxPaints.paints(), form.cxMemo2->SendScintilla(Sci::SCI_GETLENGTH)};
}

} // namespace

int RunLinesCase(TMainForm& form, long lineBytes, long count) {
    TTextBox& box = *form.cxMemo2;
    // For comparing the component's settings: VEMORA_BENCH_LAYOUT_CACHE=0..3.
    if (const QByteArray cache = qgetenv("VEMORA_BENCH_LAYOUT_CACHE"); !cache.isEmpty())
        box.SendScintilla(Sci::SCI_SETLAYOUTCACHE, cache.toLong());
    std::printf("layout cache %ld\n", box.SendScintilla(Sci::SCI_GETLAYOUTCACHE));
    TPaintCounter boxPaints(box.viewport());

    // The same bytes as lines of about 100, run first so the long run's
    // memory does not weigh on it.
    const long total = lineBytes * count;
    const long shortCount = total / 100;
    PrepareRun(form, std::string(92, 'x') + "%d", shortCount);
    const TRun shortRun = Run(form, boxPaints);
    Settle();
    form.cxMemo2->clearText();
    Settle();

    PrepareRun(form, LongTemplate(lineBytes), count);
    const TRun longRun = Run(form, boxPaints);
    std::printf("%ld commands of %.2f MiB (%.1f MiB), against %ld of about 100 bytes:\n", count,
                lineBytes / 1048576.0, longRun.bytes / 1048576.0, shortCount);
    PrintFigure("run of 100-byte lines, click to return", shortRun.runMs, "ms");
    char detail[64];
    std::snprintf(detail, sizeof detail, "(2 x the 100-byte lines)");
    PrintFigure("run of long lines, click to return", longRun.runMs, "ms", 2 * shortRun.runMs,
                detail);
    PrintFigure("output box paints during the run", longRun.boxPaints, "", 0);

    auto start = Clock::now();
    Settle();
    PrintFigure("first repaint after the run", MsSince(start), "ms", 30);
    box.setFocus(Qt::OtherFocusReason);
    Settle();
    start = Clock::now();
    QTest::keyClick(&box, 'x');
    Settle();
    PrintFigure("typed character (caret at the start)", MsSince(start), "ms", 20);
    start = Clock::now();
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    Settle();
    PrintFigure("Ctrl+End", MsSince(start), "ms", 30);
    start = Clock::now();
    QTest::keyClick(&box, 'x');
    Settle();
    PrintFigure("typed character at the end", MsSince(start), "ms", 20);
    // Along the lines: every visible line is drawn further on.
    QScrollBar* bar = box.horizontalScrollBar();
    start = Clock::now();
    bar->setValue(bar->value() + bar->pageStep());
    Settle();
    PrintFigure("scrolled right by a page", MsSince(start), "ms", 30);
    return 0;
}

} // namespace bench
