// The generate action of the real main window, timed from the click on
// "生成命令" until the window has repainted, with the process's memory.
//
//   vemora_window_bench fast N           the window's own handler
//   vemora_window_bench line-by-line N   one append and one bar repaint per
//                                        command, for comparison
//
// Each run prints one line of key=value figures; bench/window-bench runs
// each case in a fresh process so that the peak memory is that case's.
#include "MainFrm.h"
#include "expand/expand.h"
#include "platform/Fonts.h"
#include "platform/ProgressBar.h"
#include "platform/SpinEdit.h"
#include "platform/TextBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// A figure in kB from /proc/self/status: VmRSS now, VmHWM the peak so far.
long StatusKiB(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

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

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s fast|line-by-line COUNT\n", argv[0]);
        return 2;
    }
    const std::string_view way = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    if ((way != "fast" && way != "line-by-line") || count <= 0) {
        std::fprintf(stderr, "usage: %s fast|line-by-line COUNT\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    InstallFontSubstitutions();
    QApplication::setApplicationName(QStringLiteral("Vemora"));
    TMainForm form;
    MainForm = &form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    form.cxMemo1->setTextBytes("ping 192.168.1.%d");
    form.cxSpinEdit1->setValue(1);
    form.cxSpinEdit100->setValue(count);
    form.repaint();
    QCoreApplication::processEvents();
    const long idleKiB = StatusKiB("VmHWM");

    const auto start = std::chrono::steady_clock::now();
    if (way == "fast")
        form.cxButton1->click();
    else
        GenerateLineByLine(form);
    form.repaint();
    QCoreApplication::processEvents();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const long peakKiB = StatusKiB("VmHWM");
    const long bytes = form.cxMemo2->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long lines = form.cxMemo2->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    if (lines != count) {
        std::fprintf(stderr, "expected %ld lines, the box holds %ld\n", count, lines);
        return 1;
    }
    std::printf("way=%s commands=%ld seconds=%.4f ns_per_command=%.1f output_bytes=%ld "
                "idle_kib=%ld peak_kib=%ld\n",
                argv[1], count, elapsed.count(), elapsed.count() * 1e9 / double(count), bytes,
                idleKiB, peakKiB);
    return 0;
}
