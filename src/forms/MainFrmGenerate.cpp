// "生成命令": the window read into a request, checked and narrowed, then the
// engine's commands poured into the output box while the progress bar moves.
#include "forms/MainFrm.h"

#include "controls/MessageBoxes.h"
#include "controls/ProgressBar.h"
#include "controls/SpinEdit.h"
#include "controls/TextBox.h"
#include "expand/Check.h"
#include "expand/Expand.h"
#include "forms/MainFrmOutputLimit.h"

#include <QCheckBox>

#include <array>
#include <new>
#include <string>

namespace {

struct TParameterFields {
    const TSpinEdit* base;
    const TSpinEdit* step;
    const TSpinEdit* repeatCount;
    const TSpinEdit* cycleCount;
    const QCheckBox* repeatOption;
    const QCheckBox* cycleOption;
};

TParamMode ModeOf(const TParameterFields& fields) {
    // Should both options be ticked, repeat wins.
    if (fields.repeatOption->isChecked())
        return pmRepeat;
    if (fields.cycleOption->isChecked())
        return pmCycle;
    return pmLinear;
}

// The size of the run's output, found by building the commands once without
// keeping them, which costs a fraction of filling the box and lets the box
// take the whole text in one allocation. Throws std::bad_alloc as soon as the
// output and the box's index of its lines would pass `limit`, before any of
// it is kept.
std::size_t OutputBytes(const TExpandRequest& request, std::size_t limit) {
    const std::size_t lineIndexBytes = TTextBox::lineIndexBytes();
    std::size_t bytes = 0;
    std::size_t cost = 0;
    ExpandBatch(request, [&](std::string_view command) {
        const std::size_t size = command.size() + 2; // CR LF
        bytes += size;
        cost += size + lineIndexBytes;
        if (cost > limit)
            throw std::bad_alloc();
    });
    return bytes;
}

// The commands of one run into the box, each followed by CR LF, and the bar
// moved after each. The filling is not an undo step, so undo neither brings
// back the previous output nor keeps a copy of this one. If the run cannot
// finish (its output would pass the limit, or memory runs short) the box is
// left empty and the bar cleared before the error goes on to the error box.
void FillOutput(const TExpandRequest& request, TTextBox& box, TProgressBar& bar) {
    try {
        const TTextBox::TProgramEdits programEdits(box);
        box.reserveForAppend(OutputBytes(request, GenerateOutputLimit()));
        // One append costs the box about what one line would, so the lines go
        // in as pieces of a few MiB; larger pieces measured no faster.
        constexpr std::size_t pieceBytes = std::size_t{4} << 20;
        ExpandBatchJoined(
            request, "\r\n", pieceBytes, [&box](std::string_view piece) { box.appendBytes(piece); },
            [&bar](std::int32_t done, std::int32_t) {
                bar.setPosition(done);
                bar.repaintIfChanged();
            });
    } catch (...) {
        box.clearText();
        bar.clear();
        throw;
    }
    bar.clear();
}

} // namespace

void TMainForm::cxButton1Click() {
    const std::array<TParameterFields, ParamCount> parameters{{
        {cxSpinEdit1, cxSpinEdit11, cxSpinEdit21, cxSpinEdit31, cxCheckBox1, cxCheckBox11},
        {cxSpinEdit2, cxSpinEdit12, cxSpinEdit22, cxSpinEdit32, cxCheckBox2, cxCheckBox12},
        {cxSpinEdit3, cxSpinEdit13, cxSpinEdit23, cxSpinEdit33, cxCheckBox3, cxCheckBox13},
        {cxSpinEdit4, cxSpinEdit14, cxSpinEdit24, cxSpinEdit34, cxCheckBox4, cxCheckBox14},
        {cxSpinEdit5, cxSpinEdit15, cxSpinEdit25, cxSpinEdit35, cxCheckBox5, cxCheckBox15},
    }};
    TWideRequest wide;
    wide.Template = cxMemo1->textBytes();
    for (int k = 0; k < ParamCount; ++k) {
        const TParameterFields& fields = parameters[k];
        // The count fields are read whether they are enabled or not.
        wide.Rules[k] = {.Base = fields.base->value(),
                         .Step = fields.step->value(),
                         .Mode = ModeOf(fields),
                         .RepeatCount = fields.repeatCount->value(),
                         .CycleCount = fields.cycleCount->value()};
    }
    wide.CommandCount = cxSpinEdit100->value();

    const TPrepared prepared = PrepareRequest(wide);
    if (prepared.Stage == psRefused) {
        cxMemo2->clearText();
        ShowMessageBox(this, QString::fromUtf8(CheckMessage(prepared.Check)));
        if (prepared.Check == crNoPlaceholder)
            cxMemo1->setFocus(Qt::OtherFocusReason);
        else if (prepared.Check == crCommandCount)
            cxSpinEdit100->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A parameter that does not fit stops the press before anything changes.
    if (prepared.Stage == psValueOverflow)
        throw EPlatformError(std::string(OverflowMessage));

    // From the emptying to the end of the run the box is one program edit,
    // so it is painted once, afterwards, and not by the bar's repaints.
    const TTextBox::TProgramEdits programEdits(*cxMemo2);
    cxMemo2->clearText();
    cxProgressBar1->setMax(wide.CommandCount);
    // The count is narrowed only now, so its overflow finds the box empty.
    if (prepared.Stage == psCountOverflow)
        throw EPlatformError(std::string(OverflowMessage));

    FillOutput(prepared.Request, *cxMemo2, *cxProgressBar1);
}
