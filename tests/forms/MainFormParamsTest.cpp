// The parameter panel: the two options of a parameter exclude each other and
// switch their count fields, and the key filters keep signs where they
// belong.
#include "MainFormFixture.h"
#include "ModalCloser.h"

#include "controls/Beep.h"
#include "controls/SpinEdit.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
// Data columns hold these as int and the tests cast them back.
enum TOption { Repeat, Cycle };

// Everything the panel shows for one parameter, so that one QCOMPARE covers both options and both
// count fields. The last two members tell whether the count fields are enabled, not what they
// hold. The constants and state() fill the members by position, so their order matters.
struct TParameterState {
    bool repeatEnabled, repeatChecked, cycleEnabled, cycleChecked, repeatCount, cycleCount;
    bool operator==(const TParameterState&) const = default;
};
// The three states allowed by the panel. A ticked option disables the other one and enables its
// own count field; with none ticked, both options can be ticked and both counts are disabled.
const TParameterState Neither{true, false, true, false, false, false};
const TParameterState RepeatTicked{true, true, false, false, true, false};
const TParameterState CycleTicked{false, false, true, true, false, true};

// Spells a state out for a failed comparison. QTest frees the text with delete[], so it must be a
// copy from qstrdup and not a pointer into the local QByteArray.
char* StateText(const TParameterState& s) {
    const auto flag = [](bool on, const char* yes, const char* no) { return on ? yes : no; };
    QByteArray text = "repeat ";
    text += flag(s.repeatEnabled, "enabled", "disabled");
    text += flag(s.repeatChecked, " checked", " unchecked");
    text += ", cycle ";
    text += flag(s.cycleEnabled, "enabled", "disabled");
    text += flag(s.cycleChecked, " checked", " unchecked");
    text += flag(s.repeatCount, ", repeat count enabled", ", repeat count disabled");
    text += flag(s.cycleCount, ", cycle count enabled", ", cycle count disabled");
    return qstrdup(text.constData());
}
} // namespace

namespace QTest {
// QCOMPARE prints its two values through this specialization. It has to be declared before the
// first comparison of two states.
template <> char* toString(const TParameterState& state) {
    return StateText(state);
}
} // namespace QTest

class TestMainFormParams : public QObject {
    Q_OBJECT
    std::unique_ptr<TMainForm> form;
    int beeps = 0;

    // Finds an option by its object name: for parameter 3, Repeat is cxCheckBox3 and Cycle is
    // cxCheckBox13.
    QCheckBox* option(int k, TOption which) {
        return form->findChild<QCheckBox*>(which == Repeat
                                               ? QStringLiteral("cxCheckBox%1").arg(k)
                                               : QStringLiteral("cxCheckBox1%1").arg(k));
    }
    TSpinEdit* field(const QString& name) { return form->findChild<TSpinEdit*>(name); }
    // Reads the live widgets at each call. The count fields are cxSpinEdit21 to 25 for repeat and
    // cxSpinEdit31 to 35 for cycle.
    TParameterState state(int k) {
        return {option(k, Repeat)->isEnabled(),
                option(k, Repeat)->isChecked(),
                option(k, Cycle)->isEnabled(),
                option(k, Cycle)->isChecked(),
                field(QStringLiteral("cxSpinEdit2%1").arg(k))->isEnabled(),
                field(QStringLiteral("cxSpinEdit3%1").arg(k))->isEnabled()};
    }
    // A check box reacts only on its mark and label, and the default click position, the widget's
    // centre, may lie beyond a short label. This point is near the left edge, where the mark is.
    void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 10)); }

private slots:
    void initTestCase() {
        PrepareMainFormTests();
        // The hook is set once for all tests and counts into this object; init sets the count back
        // to 0 for each of them.
        SetBeepHook([this] { ++beeps; });
    }
    void init() {
        form = ShowMainForm();
        beeps = 0;
    }
    void cleanup() {
        form.reset();
        MainForm = nullptr;
    }

    void optionsExcludeEachOther_data();
    void optionsExcludeEachOther();
    void doubleClickChangesTwice();
    void spaceBarChangesTheBox();
    void disabledOptionCannotBeChanged();
    void parametersAreIndependent();
    void disabledCountKeepsItsValue();
    void handlerFlipsWithoutLookingAtTheMark();
    void keyFilters_data();
    void keyFilters();
    void filterLooksAtTheWholeTextNotTheSelection();
    void countsCanStillBeSteppedBelowZero();
};

void TestMainFormParams::optionsExcludeEachOther_data() {
    QTest::addColumn<int>("parameter");
    QTest::addColumn<int>("which");
    QTest::addColumn<TParameterState>("ticked");
    for (int k = 1; k <= 5; ++k) {
        QTest::addRow("repeat %d", k) << k << int(Repeat) << RepeatTicked;
        QTest::addRow("cycle %d", k) << k << int(Cycle) << CycleTicked;
    }
}

// The second click must bring back the starting state in full, with the other option enabled
// again.
void TestMainFormParams::optionsExcludeEachOther() {
    QFETCH(int, parameter);
    QFETCH(int, which);
    QFETCH(TParameterState, ticked);
    QCOMPARE(state(parameter), Neither);
    click(option(parameter, TOption(which)));
    QCOMPARE(state(parameter), ticked);
    click(option(parameter, TOption(which)));
    QCOMPARE(state(parameter), Neither);
}

// A double click has to count as two changes, from either starting state. If it counted as one,
// the first check would find RepeatTicked and the second Neither.
void TestMainFormParams::doubleClickChangesTwice() {
    QTest::mouseDClick(option(2, Repeat), Qt::LeftButton, {}, QPoint(8, 10));
    QCOMPARE(state(2), Neither);
    click(option(2, Repeat));
    QTest::mouseDClick(option(2, Repeat), Qt::LeftButton, {}, QPoint(8, 10));
    QCOMPARE(state(2), RepeatTicked);
}

void TestMainFormParams::spaceBarChangesTheBox() {
    option(5, Cycle)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(option(5, Cycle), Qt::Key_Space);
    QCOMPARE(state(5), CycleTicked);
    // Names the widgets directly, which also checks the name patterns used by option() and
    // state().
    QVERIFY(form->cxSpinEdit35->isEnabled());
    QVERIFY(!form->cxCheckBox5->isEnabled());
    QTest::keyClick(option(5, Cycle), Qt::Key_Space);
    QCOMPARE(state(5), Neither);
}

void TestMainFormParams::disabledOptionCannotBeChanged() {
    click(option(3, Repeat));
    QCheckBox* locked = option(3, Cycle);
    // Tries a click, a double click and the space bar in turn. The click and the key would each
    // flip an enabled box.
    click(locked);
    QTest::mouseDClick(locked, Qt::LeftButton, {}, QPoint(8, 10));
    locked->setFocus(Qt::TabFocusReason);
    QTest::keyClick(locked, Qt::Key_Space);
    QCOMPARE(state(3), RepeatTicked);
}

void TestMainFormParams::parametersAreIndependent() {
    click(option(1, Repeat));
    click(option(2, Cycle));
    QCOMPARE(state(1), RepeatTicked);
    QCOMPARE(state(2), CycleTicked);
    for (int k = 3; k <= 5; ++k)
        QCOMPARE(state(k), Neither);
}

// Unticking only disables the count field; the 7 must survive that and still be there when the
// option is ticked again.
void TestMainFormParams::disabledCountKeepsItsValue() {
    click(option(4, Repeat));
    form->cxSpinEdit24->setValue(7);
    click(option(4, Repeat));
    QCOMPARE(form->cxSpinEdit24->value(), qint64(7));
    click(option(4, Repeat));
    QCOMPARE(form->cxSpinEdit24->value(), qint64(7));
    QVERIFY(form->cxSpinEdit24->isEnabled());
}

// Calls the handler without a click, so the mark stays unticked throughout. The fields change all
// the same and change back at the second call, so the handler cannot be taking its direction from
// isChecked().
void TestMainFormParams::handlerFlipsWithoutLookingAtTheMark() {
    form->cxCheckBox13Click();
    QVERIFY(!form->cxCheckBox3->isEnabled());
    QVERIFY(form->cxSpinEdit33->isEnabled());
    QVERIFY(!form->cxCheckBox13->isChecked());
    form->cxCheckBox13Click();
    QCOMPARE(state(3), Neither);
}

void TestMainFormParams::keyFilters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("key");
    QTest::addColumn<bool>("accepted");
    // The command count, the five bases and the five steps take a sign, but only as the first
    // character of an empty field.
    QStringList ownFilter = {"cxSpinEdit100"};
    for (int k = 1; k <= 5; ++k)
        ownFilter << QStringLiteral("cxSpinEdit%1").arg(k)
                  << QStringLiteral("cxSpinEdit1%1").arg(k);
    for (const QString& name : ownFilter) {
        QTest::addRow("%s minus into empty", qPrintable(name)) << name << "" << '-' << true;
        QTest::addRow("%s plus into empty", qPrintable(name)) << name << "" << '+' << true;
        QTest::addRow("%s minus after a digit", qPrintable(name)) << name << "5" << '-' << false;
        QTest::addRow("%s plus after a digit", qPrintable(name)) << name << "5" << '+' << false;
        QTest::addRow("%s digit", qPrintable(name)) << name << "5" << '6' << true;
    }
    // The repeat and cycle counts refuse a sign even in an empty field.
    for (int k = 1; k <= 5; ++k) {
        for (const char* role : {"2", "3"}) {
            const QString name = QStringLiteral("cxSpinEdit%1%2").arg(role).arg(k);
            QTest::addRow("%s minus into empty", qPrintable(name)) << name << "" << '-' << false;
            QTest::addRow("%s plus after a digit", qPrintable(name)) << name << "5" << '+' << false;
            QTest::addRow("%s digit", qPrintable(name)) << name << "5" << '6' << true;
        }
    }
}

void TestMainFormParams::keyFilters() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(char, key);
    QFETCH(bool, accepted);
    TSpinEdit* target = field(name);
    QVERIFY(target);
    // The count fields start disabled and would get neither focus nor keys; enabling them directly
    // avoids ticking an option first.
    target->setEnabled(true);
    target->setFocus(Qt::TabFocusReason);
    QLineEdit* edit = target->findChild<QLineEdit*>();
    // Setting the text on the inner line edit does not go through the key filter, so any starting
    // text can be given, even none.
    edit->setText(text);
    // Puts the caret at the end with nothing selected, so an accepted key is appended, as the
    // expected text assumes.
    edit->end(false);
    QTest::keyClick(target, key);
    QCOMPARE(target->text(), accepted ? text + QLatin1Char(key) : text);
    QCOMPARE(beeps, accepted ? 0 : 1);
}

void TestMainFormParams::filterLooksAtTheWholeTextNotTheSelection() {
    form->cxSpinEdit12->setValue(5);
    form->cxSpinEdit12->setFocus(Qt::TabFocusReason);
    // With everything selected, a typed minus would replace the 5 and stand alone. It is still
    // refused, with one beep, because the field holds a digit at that moment.
    form->cxSpinEdit12->selectAll();
    QTest::keyClick(form->cxSpinEdit12, '-');
    QCOMPARE(form->cxSpinEdit12->text(), QString("5"));
    QCOMPARE(beeps, 1);
}

// The key filter only stops typed signs. Two steps down lead from 1 through 0 to -1 without a
// beep, so a count below zero can still reach the generate button.
void TestMainFormParams::countsCanStillBeSteppedBelowZero() {
    click(option(1, Repeat));
    form->cxSpinEdit21->setValue(1);
    form->cxSpinEdit21->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->cxSpinEdit21, Qt::Key_Down);
    QTest::keyClick(form->cxSpinEdit21, Qt::Key_Down);
    QCOMPARE(form->cxSpinEdit21->value(), qint64(-1));
    QCOMPARE(beeps, 0);
}

VEMORA_GUI_TEST_MAIN(TestMainFormParams)
#include "MainFormParamsTest.moc"
