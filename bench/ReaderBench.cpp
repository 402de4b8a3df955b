// The window with a screen reader listening: Qt's bridge on the
// accessibility bus, and a reader (tests/support/screen-reader, pyatspi) registered
// for the notices Orca listens to, so that every edit, caret move and
// selection is worked out and sent as it would be to Orca. The run, the
// output box's edits, moves and select all against the same targets as
// without a reader, then a reader's questions to the box after the run, in
// the process and over the bus.
#include "WindowBenchShared.h"
#include "controls/TextBox.h"
#include "forms/MainFrm.h"

#include <QAccessible>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {
namespace {

using Sci = QsciScintillaBase;

const QString Reader = QStringLiteral(VEMORA_BENCH_READER);
const QString OutputName = QStringLiteral("生成的命令");

// The window idles in its event loop meanwhile, as it would beside a
// reader, and answers the reader's questions at once. (QTest::qWaitFor
// would sleep between its looks at the events.)
bool WaitForLine(QProcess& process) {
    QEventLoop loop;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    while (!process.canReadLine() && process.state() != QProcess::NotRunning)
        loop.exec();
    return process.canReadLine();
}

template <class Question> double MedianMs(Question question) {
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const auto start = Clock::now();
        question();
        times.push_back(MsSince(start));
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

// The questions asked in the process, straight of the box's interface.
void PrintQuestionsInProcess(TTextBox& box, const char* where) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&box)->textInterface();
    const std::string at = std::string(" (") + where + ", in the process)";
    PrintFigure("line at the caret" + at, MedianMs([&] {
                    int start = 0, end = 0;
                    text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start,
                                       &end);
                }),
                "ms", 5);
    PrintFigure("character count" + at, MedianMs([&] { text->characterCount(); }), "ms", 5);
    PrintFigure("caret offset" + at, MedianMs([&] { text->cursorPosition(); }), "ms", 5);
}

// The same questions from the reader over the bus, each a round trip.
void PrintQuestionsOverTheBus(const TTextBox& box, const char* where) {
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(Reader, {QStringLiteral("time"), OutputName});
    if (!WaitForLine(reader)) {
        std::printf("  the reader did not answer\n");
        reader.kill();
        reader.waitForFinished();
        return;
    }
    const QJsonObject answer = QJsonDocument::fromJson(reader.readLine()).object();
    reader.waitForFinished();
    const std::string at = std::string(" (") + where + ", over the bus)";
    PrintFigure("line at the caret" + at, answer["line_ms"].toDouble(), "ms", 5,
                "(caret offset, then the line)");
    PrintFigure("character count" + at, answer["count_ms"].toDouble(), "ms", 5);
    PrintFigure("caret offset" + at, answer["caret_ms"].toDouble(), "ms", 5);
    // The text is ASCII: as many units as bytes.
    std::printf("  the reader read offset %d of %d (the box holds %ld bytes): \"%s\"\n",
                answer["caret"].toInt(), answer["count"].toInt(),
                box.SendScintilla(Sci::SCI_GETLENGTH),
                answer["line"].toString().trimmed().toUtf8().constData());
}

} // namespace

int RunReaderCase(TMainForm& form, long count) {
    if (!QAccessible::isActive() &&
        !QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000)) {
        std::printf("no screen reader bridge: run beside tests/support/with-screen-reader-bus, "
                    "on xcb\n");
        return 0;
    }
    QProcess listener;
    listener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    listener.start(Reader, {QStringLiteral("count-notices")});
    if (!WaitForLine(listener) || listener.readLine().trimmed() != "ready") {
        std::printf("the reader did not start\n");
        return 1;
    }
    // The bridge learns of the reader's events from the registry.
    QTest::qWait(500);

    PrepareRun(form, "ping 192.168.1.%d", count);
    TTextBox& box = *form.cxMemo2;
    const long idleKiB = StatusKiB("VmRSS");
    ResetPeak();
    const auto start = Clock::now();
    form.cxButton1->click();
    Settle();
    const double runMs = MsSince(start);
    const double grownMiB = (StatusKiB("VmHWM") - idleKiB) / 1024.0;
    const long textBytes = box.SendScintilla(Sci::SCI_GETLENGTH);
    std::printf("with a screen reader listening, after a run of %ld commands (%.1f MiB):\n", count,
                textBytes / 1048576.0);
    PrintFigure("generate click, to repainted", runMs, "ms", 1500);
    // The line character index adds four bytes a line, and its copy while
    // it grows.
    PrintFigure("the run's peak memory above idle", grownMiB, "MiB", 3 * textBytes / 1048576.0,
                "(3 x the output, as without a reader)");
    box.setFocus(Qt::OtherFocusReason);
    PrintEdits(box);
    PrintMoves(box);
    PrintSelectAll(box, textBytes);

    box.SendScintilla(Sci::SCI_GOTOPOS, textBytes / 2);
    Settle();
    PrintQuestionsInProcess(box, "middle");
    PrintQuestionsOverTheBus(box, "middle");
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    Settle();
    PrintQuestionsInProcess(box, "end");
    PrintQuestionsOverTheBus(box, "end");

    listener.closeWriteChannel();
    if (WaitForLine(listener))
        std::printf("  notices the reader heard: %s\n", listener.readLine().trimmed().constData());
    listener.waitForFinished();
    return 0;
}

} // namespace bench
