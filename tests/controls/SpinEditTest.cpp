// The numeric field: stepping, typing, committing, Esc and the wheel.
#include "controls/SpinEdit.h"
#include "ModalCloser.h"
#include "controls/Beep.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <limits>

namespace {
constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();
} // namespace

// Each test starts with a new window holding two fields: the one under test has the focus, and the
// other is there to take it away. Value and text are checked separately, because typed text may
// differ from the value until it is committed by Enter, by leaving the field or by a step.
class TestSpinEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // The window owns both fields through its layout; these pointers are renewed by init()
    // whenever the window is replaced.
    TSpinEdit* field = nullptr;
    TSpinEdit* other = nullptr;
    int beeps = 0;

    // What a paste or any edit the key filter does not see leaves behind.
    void editText(const QString& text) {
        field->findChild<QLineEdit*>()->setText(text);
        // QLineEdit::setText() clears the modified flag, so the flag is set after it to make the
        // text look edited by the user.
        field->findChild<QLineEdit*>()->setModified(true);
    }
    // The angle is in eighths of a degree, so 120 is one notch of a common wheel. The event goes
    // straight to the target, and its effect can be read as soon as this returns.
    void wheel(TSpinEdit* target, int angle) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

private slots:
    void initTestCase();
    void init();
    void commitsOnLeaving_data();
    void commitsOnLeaving();
    void commitsOnEnter();
    void invalidTextStaysAndTakesTheFocusBack();
    void unchangedTextIsNotCommitted();
    void escapeRestoresTheValueOnEntry();
    void readingTheValueKeepsTheText();
    void steps_data();
    void steps();
    void stepsFromTheTextBeingEdited();
    void spinButtonsStepAndRepeatAt400Then100();
    void wheelStepsOnlyWhenFocused();
    void typingIsFiltered_data();
    void typingIsFiltered();
    void hookRunsBeforeTheFilter();
};

void TestSpinEdit::initTestCase() {
    // One hook serves all the tests; init() sets the count back to zero for each.
    SetBeepHook([this] { ++beeps; });
}

void TestSpinEdit::init() {
    // Assigning the new window destroys the one before it, with its two fields.
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    field = new TSpinEdit;
    other = new TSpinEdit;
    layout->addWidget(field);
    layout->addWidget(other);
    window->show();
    window->activateWindow();
    // Keyboard focus needs an active window, so the test waits for this before giving the field
    // the focus.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    beeps = 0;
}

void TestSpinEdit::commitsOnLeaving_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("value");
    QTest::newRow("leading zeros") << "007"
                                   << "7" << qint64(7);
    QTest::newRow("plus sign") << "+5"
                               << "5" << qint64(5);
    // An emptied field commits as 0; it does not fall back to the value before.
    QTest::newRow("empty") << ""
                           << "0" << qint64(0);
    QTest::newRow("exponent") << "2e3"
                              << "2000" << qint64(2000);
    QTest::newRow("beyond 32 bits") << "3e9"
                                    << "3000000000" << qint64(3000000000);
    // 25e-1 is 2.5, exactly between 2 and 3, and goes to the even 2. Rounding halves up would give
    // 3.
    QTest::newRow("half to even") << "25e-1"
                                  << "2" << qint64(2);
    QTest::newRow("negative") << "-12"
                              << "-12" << qint64(-12);
}

void TestSpinEdit::commitsOnLeaving() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(qint64, value);
    // 99 is not the result of any row, so a commit that did not happen cannot pass unnoticed.
    field->setValue(99);
    field->findChild<QLineEdit*>()->clear();
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), typed);
    QCOMPARE(field->value(), qint64(99)); // nothing is taken before the field is left
    // In an active window the focus change is delivered inside setFocus(), so the committed value
    // can be read on the next line.
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->value(), value);
    QCOMPARE(field->text(), shown);
    QCOMPARE(beeps, 0);
}

void TestSpinEdit::commitsOnEnter() {
    field->findChild<QLineEdit*>()->clear();
    QTest::keyClicks(field, "0042");
    // Enter commits as leaving does, but the field keeps the focus.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->value(), qint64(42));
    QCOMPARE(field->text(), QString("42"));
    QVERIFY(field->hasFocus());
}

void TestSpinEdit::invalidTextStaysAndTakesTheFocusBack() {
    ModalCloser closer;
    field->setValue(5);
    // The letters would be refused by the key filter, so this text has to come in past it.
    editText("12abc");
    QTest::keyClick(field, Qt::Key_Enter);
    QCOMPARE(field->text(), QString("12abc"));
    QCOMPARE(field->value(), qint64(5));

    other->setFocus(Qt::TabFocusReason);
    // Waits, as the focus may come back only once the event loop runs.
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->text(), QString("12abc"));
    QCOMPARE(field->value(), qint64(5));
    QCOMPARE(beeps, 0);
    QCOMPARE(closer.unexpected(), 0);

    // Past 64 bits is invalid in the same way.
    editText("9223372036854775808");
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->value(), qint64(5));
}

void TestSpinEdit::unchangedTextIsNotCommitted() {
    field->setValue(3);
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->text(), QString("3"));
    QVERIFY(other->hasFocus());
}

void TestSpinEdit::escapeRestoresTheValueOnEntry() {
    field->setValue(8);
    // Leaves the field and enters it again so that 8 is the value on entry; init() had given it
    // the focus before 8 was set.
    other->setFocus(Qt::TabFocusReason);
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Up);
    // By now the two steps have brought the value to 10, and 77 is text not yet committed. Esc has
    // to drop both.
    editText("77");
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(field->value(), qint64(8));
    QCOMPARE(field->text(), QString("8"));
}

void TestSpinEdit::readingTheValueKeepsTheText() {
    field->setValue(1);
    editText("007");
    // Reading must not commit: 007 would otherwise become 7 in both the value and the text.
    QCOMPARE(field->value(), qint64(1));
    QCOMPARE(field->text(), QString("007"));
}

void TestSpinEdit::steps_data() {
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("second");
    // Zero is no lower limit; stepping carries on into the negative numbers.
    QTest::newRow("down through zero") << qint64(1) << int(Qt::Key_Down) << qint64(0) << qint64(-1);
    QTest::newRow("up") << qint64(-1) << int(Qt::Key_Up) << qint64(0) << qint64(1);
    QTest::newRow("page up") << qint64(0) << int(Qt::Key_PageUp) << qint64(10) << qint64(20);
    QTest::newRow("page down") << qint64(5) << int(Qt::Key_PageDown) << qint64(-5) << qint64(-15);
    QTest::newRow("stops at the top") << Highest - 1 << int(Qt::Key_Up) << Highest << Highest;
    QTest::newRow("stops at the bottom") << Lowest + 1 << int(Qt::Key_Down) << Lowest << Lowest;
    // Ten more than this start would overflow. The step goes as far as the limit, and the second
    // one stays there instead of wrapping round to the negative end.
    QTest::newRow("page stops at the top")
        << Highest - 3 << int(Qt::Key_PageUp) << Highest << Highest;
    QTest::newRow("page stops at the bottom")
        << Lowest + 3 << int(Qt::Key_PageDown) << Lowest << Lowest;
}

void TestSpinEdit::steps() {
    QFETCH(qint64, start);
    QFETCH(int, key);
    QFETCH(qint64, first);
    QFETCH(qint64, second);
    field->setValue(start);
    QTest::keyClick(field, Qt::Key(key));
    QCOMPARE(field->value(), first);
    QCOMPARE(field->text(), QString::number(first));
    QTest::keyClick(field, Qt::Key(key));
    QCOMPARE(field->value(), second);
}

void TestSpinEdit::stepsFromTheTextBeingEdited() {
    field->setValue(1);
    editText("40");
    // The step commits the text first: 40 becomes 41, whereas stepping from the old value would
    // give 2.
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->value(), qint64(41));
    // This text has no value to step from, so the step starts from the last valid one, 41, and
    // replaces the text.
    editText("junk");
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->value(), qint64(42));
}

void TestSpinEdit::spinButtonsStepAndRepeatAt400Then100() {
    field->setValue(0);
    // The two stacked buttons sit at the right edge, up above down.
    const QPoint up(field->width() - 4, field->height() / 4);
    const QPoint down(field->width() - 4, field->height() * 3 / 4);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, up);
    QCOMPARE(field->value(), qint64(1));
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, down);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, down);
    QCOMPARE(field->value(), qint64(-1));
    // The repeat times, in milliseconds, are read from the style, so the test need not hold a
    // button down and depend on timing.
    QCOMPARE(field->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold), 400);
    QCOMPARE(field->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate), 100);
}

void TestSpinEdit::wheelStepsOnlyWhenFocused() {
    field->setValue(0);
    other->setValue(0);
    wheel(other, 120);
    QCOMPARE(other->value(), qint64(0));
    QVERIFY(field->hasFocus()); // the wheel does not take the focus either

    wheel(field, 120);
    QCOMPARE(field->value(), qint64(1));
    // Two notches in one event count as two steps: 1 - 2 = -1.
    wheel(field, -240);
    QCOMPARE(field->value(), qint64(-1));
    // Fine-grained wheels add up to whole notches.
    wheel(field, 60);
    QCOMPARE(field->value(), qint64(-1));
    // The first half notch is kept, not dropped: 60 + 60 makes 120, one step from -1 to 0.
    wheel(field, 60);
    QCOMPARE(field->value(), qint64(0));
}

void TestSpinEdit::typingIsFiltered_data() {
    QTest::addColumn<char>("key");
    QTest::addColumn<bool>("accepted");
    for (char digit = '0'; digit <= '9'; ++digit)
        QTest::addRow("digit %c", digit) << digit << true;
    for (const char c : {'+', '-', 'E', 'e'})
        QTest::addRow("%c", c) << c << true;
    // The point is refused, but a fraction can still be typed with a negative exponent, as in
    // 25e-1.
    for (const char c : {'.', ',', 'a', 'x', ' ', '*'})
        QTest::addRow("refused %c", c) << c << false;
}

void TestSpinEdit::typingIsFiltered() {
    QFETCH(char, key);
    QFETCH(bool, accepted);
    field->findChild<QLineEdit*>()->clear();
    QTest::keyClick(field, key);
    QCOMPARE(field->text(), accepted ? QString(QLatin1Char(key)) : QString());
    QCOMPARE(beeps, accepted ? 0 : 1);
}

void TestSpinEdit::hookRunsBeforeTheFilter() {
    QString seen;
    // The hook gets the key by reference and may change it. A null character swallows the key
    // without a beep, as the filter does not get to refuse it.
    field->setKeyPressHook([&](TSpinEdit* sender, QChar& key) {
        QCOMPARE(sender, field);
        seen += key;
        if (key == QLatin1Char('5'))
            key = QChar();
    });
    field->findChild<QLineEdit*>()->clear();
    QTest::keyClicks(field, "15.2");
    // The hook sees all four keys. The 1 and the 2 are entered, the 5 is swallowed by the hook,
    // and the point reaches the filter, which refuses it.
    QCOMPARE(seen, QString("15.2"));
    QCOMPARE(field->text(), QString("12"));
    QCOMPARE(beeps, 1); // the point, refused by the field's own filter
    // Backspace still deletes, although it is not among the characters the filter lets in.
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QString("1"));
    // The hook refers to the local string, so it is taken off before that goes away.
    field->setKeyPressHook({});
}

VEMORA_GUI_TEST_MAIN(TestSpinEdit)
#include "SpinEditTest.moc"
