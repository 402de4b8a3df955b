// The numeric field: one signed 64-bit whole number, no bounds. Arrow keys,
// Page keys, the wheel (only while focused) and the two spin buttons step it
// without ever wrapping; typing is limited to what a number can hold; the
// text is committed on Enter and on leaving the field after a change.
// Invalid text stays as typed, the value stays, and the field takes the
// focus back.
#pragma once

#include <QAbstractSpinBox>

#include <functional>

class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(qint64 value READ value WRITE setValue USER true)
public:
    // Sees every typed character before the field's own filter; setting
    // `key` to QChar() discards the character.
    using KeyPressHook = std::function<void(TSpinEdit* sender, QChar& key)>;

    explicit TSpinEdit(QWidget* parent = nullptr);

    qint64 value() const { return value_; }
    void setValue(qint64 value);

    void setKeyPressHook(KeyPressHook hook) { keyPressHook_ = std::move(hook); }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Takes the text as the value when it is a number; false leaves both.
    bool commit();
    // The value stepping starts from: the text being edited if it is a
    // number, otherwise the last committed value.
    qint64 currentNumber() const;
    void showValue();
    static bool IsAcceptedCharacter(QChar key);

    qint64 value_ = 0;
    qint64 valueOnFocus_ = 0;
    int wheelRemainder_ = 0;
    KeyPressHook keyPressHook_;
};
