// The parameter panel: the two options of a parameter exclude each other and
// enable their count fields, and sign characters are kept out of places
// where they would spoil a number.
#include "forms/MainFrm.h"

#include "ui_MainFrm.h"

#include "controls/Beep.h"
#include "controls/SpinEdit.h"

#include <QCheckBox>

#include <functional>

namespace {

// Turns the control's own enabled state over, whatever its parent's state:
// an option's handler runs once per change of the box, so flipping keeps
// each parameter in one of its three states without looking at the boxes.
void FlipEnabled(QWidget* control) {
    // isEnabled() is also false when only a parent is disabled, so negating it would then leave an
    // enabled control as it was. WA_ForceDisabled records just what setEnabled was last told for
    // this control: set, it yields setEnabled(true); clear, it yields setEnabled(false).
    control->setEnabled(control->testAttribute(Qt::WA_ForceDisabled));
}

// Only the ASCII signs count; a full-width plus or minus is a different character and is let
// through.
bool IsSign(QChar key) {
    return key == QLatin1Char('+') || key == QLatin1Char('-');
}

void Refuse(QChar& key) {
    // The key is the hook's own reference, so the null character written here travels back through
    // the handler to the caller.
    key = QChar();
    SystemBeep();
}

// A minus sign can only start a number: the field's whole text is looked at,
// not the caret or the selection.
void RefuseSignUnlessEmpty(const TSpinEdit* field, QChar& key) {
    // With "5" or a lone "-" in the field another sign is refused; in an empty field it passes. A
    // plus is held to the same rule as a minus, and other keys are left alone.
    if (IsSign(key) && !field->text().isEmpty())
        Refuse(key);
}

} // namespace

// Runs last in the constructor: BindControls must have filled the pointers, and ticks set by
// setupUi come too early to flip anything, so the form's initial enabled states have to match its
// initial ticks.
void TMainForm::ConnectParameterPanel() {
    // toggled reports changes made by setChecked as well as by the user, and stays silent when the
    // state is unchanged; a missed or doubled call would leave the flips inverted from then on.
    connect(cxCheckBox1, &QCheckBox::toggled, this, &TMainForm::cxCheckBox1Click);
    connect(cxCheckBox2, &QCheckBox::toggled, this, &TMainForm::cxCheckBox2Click);
    connect(cxCheckBox3, &QCheckBox::toggled, this, &TMainForm::cxCheckBox3Click);
    connect(cxCheckBox4, &QCheckBox::toggled, this, &TMainForm::cxCheckBox4Click);
    connect(cxCheckBox5, &QCheckBox::toggled, this, &TMainForm::cxCheckBox5Click);
    connect(cxCheckBox11, &QCheckBox::toggled, this, &TMainForm::cxCheckBox11Click);
    connect(cxCheckBox12, &QCheckBox::toggled, this, &TMainForm::cxCheckBox12Click);
    connect(cxCheckBox13, &QCheckBox::toggled, this, &TMainForm::cxCheckBox13Click);
    connect(cxCheckBox14, &QCheckBox::toggled, this, &TMainForm::cxCheckBox14Click);
    connect(cxCheckBox15, &QCheckBox::toggled, this, &TMainForm::cxCheckBox15Click);

    // bind_front fixes only the window; the field and the key reference are still passed at each
    // press.
    cxSpinEdit1->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit1KeyPress, this));
    cxSpinEdit2->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit2KeyPress, this));
    cxSpinEdit3->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit3KeyPress, this));
    cxSpinEdit4->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit4KeyPress, this));
    cxSpinEdit5->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit5KeyPress, this));
    cxSpinEdit11->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit11KeyPress, this));
    cxSpinEdit12->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit12KeyPress, this));
    cxSpinEdit13->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit13KeyPress, this));
    cxSpinEdit14->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit14KeyPress, this));
    cxSpinEdit15->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit15KeyPress, this));
    cxSpinEdit100->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit100KeyPress, this));
    // The ten count fields can share one handler because it never looks at a field's text.
    cxSpinEdit21->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit21KeyPress, this));
    cxSpinEdit22->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit21KeyPress, this));
    cxSpinEdit23->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit21KeyPress, this));
    cxSpinEdit24->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit21KeyPress, this));
    cxSpinEdit25->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit21KeyPress, this));
    cxSpinEdit31->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit21KeyPress, this));
    cxSpinEdit32->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit21KeyPress, this));
    cxSpinEdit33->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit21KeyPress, this));
    cxSpinEdit34->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit21KeyPress, this));
    cxSpinEdit35->setKeyPressHook(std::bind_front(&TMainForm::cxSpinEdit21KeyPress, this));
}

// If both options start enabled and both counts disabled, a tick here disables cxCheckBox11 and
// enables cxSpinEdit21, and clearing it restores both. setEnabled does not emit toggled, so the
// handlers never set each other off.
void TMainForm::cxCheckBox1Click() {
    FlipEnabled(cxCheckBox11);
    FlipEnabled(cxSpinEdit21);
}

void TMainForm::cxCheckBox2Click() {
    FlipEnabled(cxCheckBox12);
    FlipEnabled(cxSpinEdit22);
}

void TMainForm::cxCheckBox3Click() {
    FlipEnabled(cxCheckBox13);
    FlipEnabled(cxSpinEdit23);
}

void TMainForm::cxCheckBox4Click() {
    FlipEnabled(cxCheckBox14);
    FlipEnabled(cxSpinEdit24);
}

void TMainForm::cxCheckBox5Click() {
    FlipEnabled(cxCheckBox15);
    FlipEnabled(cxSpinEdit25);
}

// The mirror of cxCheckBox1Click. Code that sets ticks itself must clear one option before ticking
// the other: with both ticked, each would have disabled the other, and the user could clear
// neither.
void TMainForm::cxCheckBox11Click() {
    FlipEnabled(cxCheckBox1);
    // Only the enabled state changes, so the field keeps its number while it is disabled.
    FlipEnabled(cxSpinEdit31);
}

void TMainForm::cxCheckBox12Click() {
    FlipEnabled(cxCheckBox2);
    FlipEnabled(cxSpinEdit32);
}

void TMainForm::cxCheckBox13Click() {
    FlipEnabled(cxCheckBox3);
    FlipEnabled(cxSpinEdit33);
}

void TMainForm::cxCheckBox14Click() {
    FlipEnabled(cxCheckBox4);
    FlipEnabled(cxSpinEdit34);
}

void TMainForm::cxCheckBox15Click() {
    FlipEnabled(cxCheckBox5);
    FlipEnabled(cxSpinEdit35);
}

// The sender is ignored in favour of the named member, so this handler suits only the field it is
// hooked to.
void TMainForm::cxSpinEdit1KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit1, key);
}

void TMainForm::cxSpinEdit2KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit2, key);
}

void TMainForm::cxSpinEdit3KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit3, key);
}

void TMainForm::cxSpinEdit4KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit4, key);
}

void TMainForm::cxSpinEdit5KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit5, key);
}

void TMainForm::cxSpinEdit11KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit11, key);
}

void TMainForm::cxSpinEdit12KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit12, key);
}

void TMainForm::cxSpinEdit13KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit13, key);
}

void TMainForm::cxSpinEdit14KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit14, key);
}

void TMainForm::cxSpinEdit15KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit15, key);
}

// A leading sign may be typed here too; the number goes to PrepareRequest in cxButton1Click, and a
// crCommandCount refusal puts the focus back on this field.
void TMainForm::cxSpinEdit100KeyPress(TSpinEdit*, QChar& key) {
    RefuseSignUnlessEmpty(cxSpinEdit100, key);
}

// Unlike the base and step handlers, this one refuses a sign even in an empty field.
void TMainForm::cxSpinEdit21KeyPress(TSpinEdit*, QChar& key) {
    if (IsSign(key))
        Refuse(key);
}
