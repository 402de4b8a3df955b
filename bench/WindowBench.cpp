// The real main window, driven as a user would.
//
//   vemora_window_bench fast N           the generate action, timed from the
//                                        click on "生成命令" until the window
//                                        has repainted, with the memory
//   vemora_window_bench line-by-line N   one append and one bar repaint per
//                                        command, for comparison
//   vemora_window_bench box N            the output box after a run of N:
//                                        editing, moving, selecting, copying,
//                                        saving (BoxBench.cpp)
//   vemora_window_bench lines BYTES N    a run of N commands of BYTES each
//                                        against the same bytes as short
//                                        lines (LinesBench.cpp)
//   vemora_window_bench reader N         the run and the output box with a
//                                        screen reader listening, and its
//                                        questions (ReaderBench.cpp)
//
// fast and line-by-line print one line of key=value figures, the others
// each figure against its target; bench/window-bench runs each case in a
// fresh process so that the peak memory is that case's.
#include "WindowBenchShared.h"
#include "controls/Fonts.h"
#include "controls/ProgressBar.h"
#include "controls/SpinEdit.h"
#include "controls/TextBox.h"
#include "expand/Expand.h"
#include "forms/MainFrm.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The way a run would go if every command went into the box as a line of
// its own and the bar were repainted after each.
void GenerateLineByLine(TMainForm& form) {
    TExpandRequest request;
    request.Template = form.cxMemo1->textBytes();
    request.Rules[0].Base = static_cast<std::int32_t>(form.cxSpinEdit1->value());
    request.CommandCount = static_cast<std::int32_t>(form.cxSpinEdit100->value());
    form.cxMemo2->clearText();
    form.cxProgressBar1->setMax(request.CommandCount);
    std::string line;
    ExpandBatch(
        request,
        [&](std::string_view command) {
            line.assign(command);
            line += "\r\n";
            form.cxMemo2->appendBytes(line);
        },
        [&](std::int32_t done, std::int32_t) {
            form.cxProgressBar1->setPosition(done);
            form.cxProgressBar1->repaint();
        });
    form.cxProgressBar1->clear();
}

} // namespace

namespace {

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s fast|line-by-line|box|reader COUNT\n       %s lines BYTES COUNT\n",
                 program, program);
    return 2;
}

int RunGenerateCase(TMainForm& form, std::string_view way, long count) {
    form.cxMemo1->setTextBytes("ping 192.168.1.%d");
    form.cxSpinEdit1->setValue(1);
    form.cxSpinEdit100->setValue(count);
    form.repaint();
    QCoreApplication::processEvents();
    const long idleKiB = bench::StatusKiB("VmHWM");

    const auto start = std::chrono::steady_clock::now();
    if (way == "fast")
        form.cxButton1->click();
    else
        GenerateLineByLine(form);
    form.repaint();
    QCoreApplication::processEvents();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const long peakKiB = bench::StatusKiB("VmHWM");
    const long bytes = form.cxMemo2->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long lines = form.cxMemo2->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    if (lines != count) {
        std::fprintf(stderr, "expected %ld lines, the box holds %ld\n", count, lines);
        return 1;
    }
    std::printf("way=%.*s commands=%ld seconds=%.4f ns_per_command=%.1f output_bytes=%ld "
                "idle_kib=%ld peak_kib=%ld\n",
                static_cast<int>(way.size()), way.data(), count, elapsed.count(),
                elapsed.count() * 1e9 / double(count), bytes, idleKiB, peakKiB);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage(argv[0]);
    const std::string_view way = argv[1];
    const bool lines = way == "lines";
    if (argc != (lines ? 4 : 3) ||
        (way != "fast" && way != "line-by-line" && way != "box" && way != "reader" && !lines))
        return Usage(argv[0]);
    const long count = std::strtol(argv[argc - 1], nullptr, 10);
    const long lineBytes = lines ? std::strtol(argv[2], nullptr, 10) : 0;
    if (count <= 0 || (lines && lineBytes < 3))
        return Usage(argv[0]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    InstallFontSubstitutions();
    QApplication::setApplicationName(QStringLiteral("Vemora"));
    TMainForm form;
    if (!bench::ShowForm(form)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    if (way == "box")
        return bench::RunBoxCase(form, count);
    if (way == "reader")
        return bench::RunReaderCase(form, count);
    if (lines)
        return bench::RunLinesCase(form, lineBytes, count);
    return RunGenerateCase(form, way, count);
}
