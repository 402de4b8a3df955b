// What a screen reader calls each control of the parameter panel and the
// output box. Five parameter boxes show the same labels, and each count
// field sits beside an option of the same caption, so a control's visible
// caption alone would name ten controls alike: each is named by its
// parameter box's caption and its own caption (or the label beside it).
#include "forms/MainFrm.h"

#include "controls/FlatGroupBox.h"
#include "controls/SpinEdit.h"
#include "controls/TextBox.h"

#include <QCheckBox>
#include <QLabel>

#include <array>

namespace {

// Said before an option's caption: the option turns its count field on.
const QString OptionWord = QStringLiteral("启用");

struct TParameterControls {
    const QGroupBox* box;
    const QLabel* baseLabel;
    const QLabel* stepLabel;
    TSpinEdit* base;
    TSpinEdit* step;
    TSpinEdit* repeatCount;
    TSpinEdit* cycleCount;
    QCheckBox* repeatOption;
    QCheckBox* cycleOption;
};

void NameParameter(const TParameterControls& controls) {
    const QString parameter = controls.box->title();
    controls.base->setAccessibleName(parameter + controls.baseLabel->text());
    controls.step->setAccessibleName(parameter + controls.stepLabel->text());
    controls.repeatCount->setAccessibleName(parameter + controls.repeatOption->text());
    controls.cycleCount->setAccessibleName(parameter + controls.cycleOption->text());
    controls.repeatOption->setAccessibleName(parameter + OptionWord +
                                             controls.repeatOption->text());
    controls.cycleOption->setAccessibleName(parameter + OptionWord + controls.cycleOption->text());
}

} // namespace

void TMainForm::NameControls() {
    const std::array<TParameterControls, 5> parameters{{
        {cxGroupBox3, Label2, Label10, cxSpinEdit1, cxSpinEdit11, cxSpinEdit21, cxSpinEdit31,
         cxCheckBox1, cxCheckBox11},
        {cxGroupBox4, Label19, Label20, cxSpinEdit2, cxSpinEdit12, cxSpinEdit22, cxSpinEdit32,
         cxCheckBox2, cxCheckBox12},
        {cxGroupBox5, Label21, Label22, cxSpinEdit3, cxSpinEdit13, cxSpinEdit23, cxSpinEdit33,
         cxCheckBox3, cxCheckBox13},
        {cxGroupBox6, Label23, Label24, cxSpinEdit4, cxSpinEdit14, cxSpinEdit24, cxSpinEdit34,
         cxCheckBox4, cxCheckBox14},
        {cxGroupBox7, Label25, Label26, cxSpinEdit5, cxSpinEdit15, cxSpinEdit25, cxSpinEdit35,
         cxCheckBox5, cxCheckBox15},
    }};
    for (const TParameterControls& controls : parameters)
        NameParameter(controls);
    // The box's group caption names the progress bar beside it too; the box
    // is named for what it holds, in the words of the button that fills it.
    cxMemo2->setAccessibleName(QStringLiteral("生成的命令"));
}
