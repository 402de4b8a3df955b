/*
 * The committed number and the text under edit are separate: value_ changes only in setValue, and
 * the line edit's modified flag tells whether the text has been edited since. Keys, wheel and spin
 * buttons all step through stepBy, which starts from the edited text if it parses and commits the
 * result. validate accepts any text, so commit decides what becomes the value. Entering the field
 * stores the value Escape restores; leaving it with edited text commits that text or asks for the
 * focus back.
 */
#include "controls/SpinEdit.h"

#include "controls/Beep.h"
#include "text/NumberText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QWheelEvent>
#include <QtNumeric>

#include <limits>

namespace {

// The spin buttons repeat after 400 ms and then every 100 ms, whatever the
// desktop's style would choose.
class TSpinEditStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
            return 400;
        if (hint == SH_SpinBox_ClickAutoRepeatRate)
            return 100;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();

qint64 SaturatingAdd(qint64 value, qint64 delta) {
    qint64 sum = 0;
    // Overflow can only go the way delta points, so its sign picks the end: Highest - 3 plus 10
    // gives Highest.
    if (qAddOverflow(value, delta, &sum))
        return delta > 0 ? Highest : Lowest;
    return sum;
}

std::optional<qint64> ParseText(const QString& text) {
    // Anything outside ASCII cannot be part of a number; Latin-1 turns it
    // into a byte the parser refuses.
    return ParseNumberText(text.toLatin1().toStdString());
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    auto* style = new TSpinEditStyle;
    // setStyle does not take ownership; as a child, the style is deleted with the field.
    style->setParent(this);
    setStyle(style);
    // The wheel must not pull the focus into a field it passes over.
    setFocusPolicy(Qt::StrongFocus);
    setCorrectionMode(CorrectToPreviousValue);
    showValue();
}

void TSpinEdit::setValue(qint64 value) {
    value_ = value;
    showValue();
}

void TSpinEdit::showValue() {
    lineEdit()->setText(QString::number(value_));
    lineEdit()->setModified(false);
}

bool TSpinEdit::commit() {
    const std::optional<qint64> number = ParseText(text());
    if (!number)
        return false;
    // Rewrites the text in plain decimal and clears the modified flag, so leaving the field
    // afterwards does not commit again.
    setValue(*number);
    return true;
}

qint64 TSpinEdit::currentNumber() const {
    if (!lineEdit()->isModified())
        return value_;
    return ParseText(text()).value_or(value_);
}

void TSpinEdit::stepBy(int steps) {
    // Read before setValue, whose setText drops the selection.
    const bool hadSelection = lineEdit()->hasSelectedText();
    // With 5 committed and 20 typed, one step up gives 21; with text that does not parse it gives
    // 6 and replaces that text.
    setValue(SaturatingAdd(currentNumber(), steps));
    if (hadSelection || hasFocus())
        selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    const qint64 number = currentNumber();
    if (number < Highest)
        enabled |= StepUpEnabled;
    if (number > Lowest)
        enabled |= StepDownEnabled;
    return enabled;
}

// Whatever is typed or pasted stays as it is until it is committed.
QValidator::State TSpinEdit::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

void TSpinEdit::fixup(QString&) const {}

bool TSpinEdit::IsAcceptedCharacter(QChar key) {
    // isDigit also accepts the digits of other scripts, hence the ASCII limit.
    if (key.isDigit() && key.unicode() < 0x80)
        return true;
    switch (key.unicode()) {
    case '+':
    case '-':
    case 'E':
    case 'e':
        return true;
    default:
        // Backspace and Ctrl combinations arrive as control characters; refusing them would beep
        // instead of letting the base class act on them.
        return key.category() == QChar::Other_Control;
    }
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commit();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Goes back to the value on entering, not the last commit: enter at 5, commit 8 with
        // Enter, and Escape shows 5.
        setValue(valueOnFocus_);
        selectAll();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const bool up = event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp;
        const bool page = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
        const int steps = page ? 10 : 1;
        stepBy(up ? steps : -steps);
        event->accept();
        return;
    }
    default:
        break;
    }

    const QString text = event->text();
    // Keys that carry no text, such as Left or Home, skip both hook and filter.
    if (text.size() == 1 && !isReadOnly()) {
        QChar key = text.front();
        if (keyPressHook_) {
            keyPressHook_(this, key);
            if (key.isNull()) {
                event->accept();
                return;
            }
        }
        // Tests the character the hook left, so a replacement has to pass the filter too.
        if (!IsAcceptedCharacter(key)) {
            SystemBeep();
            event->accept();
            return;
        }
        if (key != text.front()) {
            // The base class inserts the event's own text, so a replaced character needs a new
            // event.
            QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(key),
                              event->isAutoRepeat(), event->count());
            QAbstractSpinBox::keyPressEvent(&changed);
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::wheelEvent(QWheelEvent* event) {
    if (!hasFocus() || isReadOnly()) {
        // Ignored, the event goes on to the parent, so a surrounding scroll area can still scroll.
        event->ignore();
        return;
    }
    // Fine-grained wheels send parts of a notch, 120 units each: three deltas of 50 add up to 150,
    // which makes one step and leaves 30. Downward turns work alike, as division and remainder
    // both keep the sign.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ %= QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        stepBy(notches);
    event->accept();
}

// Switching to another window and back, or opening a menu, is not entering
// or leaving the field.
static bool IsWithinWindow(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

void TSpinEdit::focusInEvent(QFocusEvent* event) {
    if (IsWithinWindow(event)) {
        // Skipped on return from another window or a menu, so Escape still restores the value from
        // the real entry.
        valueOnFocus_ = value_;
        wheelRemainder_ = 0;
    }
    QAbstractSpinBox::focusInEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    // commit runs last, and only for edited text on a real departure, so pullBack means it was
    // tried and failed. It precedes the base class's handling, which emits editingFinished, so
    // listeners already read the new value.
    const bool pullBack = IsWithinWindow(event) && lineEdit()->isModified() && !commit();
    QAbstractSpinBox::focusOutEvent(event);
    if (pullBack) {
        // Taking the focus back inside the focus change itself would fight
        // the change in progress; do it right after.
        QMetaObject::invokeMethod(
            this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    }
}
