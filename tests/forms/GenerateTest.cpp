// "生成命令" driven by clicks: the output of the request the window holds,
// the refusals and where the focus goes, the overflow and out-of-memory
// errors, and what the output box and the progress bar keep in each case.
#include "FailingAllocator.h"
#include "MainFormFixture.h"
#include "ModalCloser.h"
#include "OwnMemoryLimit.h"

#include "controls/ProgressBar.h"
#include "controls/SpinEdit.h"
#include "controls/TextBox.h"
#include "expand/Expand.h"
#include "forms/MainFrmOutputLimit.h"

#include <QCheckBox>
#include <QPushButton>

#include <string>

namespace {

// The error box's text is compared with this word for word, for parameter fields and for the
// command count alike.
const QString Overflow =
    QStringLiteral("Overflow while converting variant of type (Int64) into type (Integer)");

// One parameter's settings as a user would make them.
struct TParameter {
    qint64 base = 0;
    qint64 step = 1;
    QString option; // "repeat", "cycle" or empty
    qint64 count = 10;
};

// The count of 10 is only a filler: with an empty option setParameter leaves both count fields
// alone.
TParameter Linear(qint64 base = 0, qint64 step = 1) {
    return {base, step, QString(), 10};
}

TParameter Repeating(qint64 base, qint64 step, qint64 count) {
    return {base, step, QStringLiteral("repeat"), count};
}

TParameter Cycling(qint64 base, qint64 step, qint64 count) {
    return {base, step, QStringLiteral("cycle"), count};
}

} // namespace

// Lets a TParameter be a test data column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(TParameter)

class TestGenerate : public QObject {
    Q_OBJECT
    std::unique_ptr<TMainForm> form;

    // What one click brought up: the boxes the closer saw and its number of unexpected ones,
    // copied out because the closer ends with the click.
    struct TClick {
        QList<SeenBox> boxes;
        int unexpected = 0;
    };

    // Clicks "生成命令", expecting `boxes` modal boxes on the way.
    TClick clickGenerate(int boxes = 0) {
        // The boxes are announced before the click, since a modal box keeps mouseClick from
        // returning until something closes it.
        ModalCloser closer;
        for (int box = 0; box < boxes; ++box)
            closer.expect();
        QTest::mouseClick(form->cxButton1, Qt::LeftButton);
        return {closer.seen(), closer.unexpected()};
    }

    // Sets parameter `k`, counted from 1 to 5, through its fields. An empty option does not untick
    // a box ticked earlier, and asking twice for the same option would untick it again, as the
    // click toggles. Each test starts with a new form, so one call for each parameter is enough.
    void setParameter(int k, const TParameter& parameter) {
        TSpinEdit* const bases[] = {form->cxSpinEdit1, form->cxSpinEdit2, form->cxSpinEdit3,
                                    form->cxSpinEdit4, form->cxSpinEdit5};
        TSpinEdit* const steps[] = {form->cxSpinEdit11, form->cxSpinEdit12, form->cxSpinEdit13,
                                    form->cxSpinEdit14, form->cxSpinEdit15};
        TSpinEdit* const repeats[] = {form->cxSpinEdit21, form->cxSpinEdit22, form->cxSpinEdit23,
                                      form->cxSpinEdit24, form->cxSpinEdit25};
        TSpinEdit* const cycles[] = {form->cxSpinEdit31, form->cxSpinEdit32, form->cxSpinEdit33,
                                     form->cxSpinEdit34, form->cxSpinEdit35};
        QCheckBox* const repeatOptions[] = {form->cxCheckBox1, form->cxCheckBox2, form->cxCheckBox3,
                                            form->cxCheckBox4, form->cxCheckBox5};
        QCheckBox* const cycleOptions[] = {form->cxCheckBox11, form->cxCheckBox12,
                                           form->cxCheckBox13, form->cxCheckBox14,
                                           form->cxCheckBox15};
        bases[k - 1]->setValue(parameter.base);
        steps[k - 1]->setValue(parameter.step);
        if (parameter.option == QLatin1String("repeat")) {
            // The option is ticked before its count is set, in a user's order: the count field is
            // disabled until then.
            QTest::mouseClick(repeatOptions[k - 1], Qt::LeftButton);
            repeats[k - 1]->setValue(parameter.count);
        } else if (parameter.option == QLatin1String("cycle")) {
            QTest::mouseClick(cycleOptions[k - 1], Qt::LeftButton);
            cycles[k - 1]->setValue(parameter.count);
        }
    }

    // The text goes in as UTF-8, and the expected outputs are turned into bytes the same way.
    void setTemplate(const QString& text) { form->cxMemo1->setTextBytes(text.toStdString()); }
    std::string output() const { return form->cxMemo2->textBytes(); }

    // A first run whose output the later checks expect to stay or go.
    void runThreePings() {
        // Callers build on what this leaves behind: the template, a base of 1 for parameter 1, a
        // count of 3, and a progress bar with maximum 3 and position 0. A failed QCOMPARE in here
        // returns only from this helper, so the calling test still goes on.
        setTemplate(QStringLiteral("ping 192.168.1.%d"));
        form->cxSpinEdit1->setValue(1);
        form->cxSpinEdit100->setValue(3);
        QCOMPARE(clickGenerate().unexpected, 0);
        QCOMPARE(output(),
                 std::string("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n"));
    }

    static void verifyErrorBox(const TClick& click, const QString& text) {
        QCOMPARE(click.unexpected, 0);
        QCOMPARE(click.boxes.size(), 1);
        QCOMPARE(click.boxes[0].caption, QString("Vemora"));
        QCOMPARE(click.boxes[0].icon, QMessageBox::Critical);
        // Error boxes have no owner window, unlike the refusals, whose owner is the form.
        QCOMPARE(click.boxes[0].owner, nullptr);
        QCOMPARE(click.boxes[0].text, text);
    }

private slots:
    void initTestCase() { PrepareMainFormTests(); }
    void init() { form = ShowMainForm(); }
    void cleanup() {
        // cleanup also runs after a failed test, so a limit set by one test does not reach the
        // next.
        SetGenerateOutputLimitForTesting(0);
        form.reset();
        MainForm = nullptr;
    }

    void outputs_data();
    void outputs();
    void refusals_data();
    void refusals();
    void parameterOverflowKeepsTheOutput_data();
    void parameterOverflowKeepsTheOutput();
    void countOverflowEmptiesTheOutputFirst();
    void twoPressesGiveOneCopy();
    void progressBarAfterARun();
    void runIsNotAnUndoStep();
    void editsAfterARunUndoAndRedo();
    void outputBoxIsNotPaintedDuringARun();
    void largeRunCrossesPieces();
    void outOfMemory();
    void limitIsTheWholeCost();
    void outOfMemoryPartWayLeavesAWorkingEmptyBox();
    void limitKeepsWithinTheProcesssOwnLimit_data();
    void limitKeepsWithinTheProcesssOwnLimit();
};

void TestGenerate::outputs_data() {
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<TParameter>("first");
    QTest::addColumn<TParameter>("second");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    // The rows with one placeholder still set parameter 2 to this, which must not show in the
    // output.
    const TParameter plain = Linear();
    // Each "%d" takes the next parameter, and command n, counted from 0, gets base + n * step: the
    // second placeholder gives 100, 110, 120.
    QTest::newRow("two parameters")
        << "copy a%d.txt b%d.txt" << Linear(1) << Linear(100, 10) << qint64(3)
        << "copy a1.txt b100.txt\r\ncopy a2.txt b110.txt\r\ncopy a3.txt b120.txt\r\n";
    QTest::newRow("two lines") << "a%d\r\nb%d" << plain << plain << qint64(2)
                               << "a0\r\nb0\r\na1\r\nb1\r\n";
    // Each command gets its own line break after the one the template ends in, hence the blank
    // line after x0 and x1.
    QTest::newRow("ends in a line break") << "x%d\r\n"
                                          << plain << plain << qint64(2) << "x0\r\n\r\nx1\r\n\r\n";
    // The value moves on after every 3 commands: command 6 gives 0 + 2 * (6 / 3) = 4.
    QTest::newRow("repeat") << "%d" << Repeating(0, 2, 3) << plain << qint64(7)
                            << "0\r\n0\r\n0\r\n2\r\n2\r\n2\r\n4\r\n";
    // The value starts over after 4 commands: command 4 gives 100 + 10 * (4 % 4) = 100, and
    // command 5 gives 110.
    QTest::newRow("cycle") << "%d" << Cycling(100, 10, 4) << plain << qint64(6)
                           << "100\r\n110\r\n120\r\n130\r\n100\r\n110\r\n";
    QTest::newRow("two bytes a character")
        << "删除用户%d号" << plain << plain << qint64(2) << "删除用户0号\r\n删除用户1号\r\n";
}

// The form is new for each row, so the output box starts empty and the result is this one run's
// output alone.
void TestGenerate::outputs() {
    QFETCH(QString, templateText);
    QFETCH(TParameter, first);
    QFETCH(TParameter, second);
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    setTemplate(templateText);
    setParameter(1, first);
    setParameter(2, second);
    form->cxSpinEdit100->setValue(count);
    const TClick click = clickGenerate();
    QCOMPARE(click.boxes.size(), 0);
    QCOMPARE(output(), expected.toStdString());
}

void TestGenerate::refusals_data() {
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<TParameter>("rule");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty template")
        << "" << 1 << Linear() << qint64(100) << "请输入带有\"%d\"格式参数的命令模板！"
        << "cxMemo1";
    // Two things are wrong here, the capital D and the zero count. The template's message must
    // win, which fixes the order of the two checks.
    QTest::newRow("no placeholder before a zero count")
        << "ping %D" << 1 << Linear() << qint64(0) << "请输入带有\"%d\"格式参数的命令模板！"
        << "cxMemo1";
    QTest::newRow("zero count") << "ping %d" << 1 << Linear() << qint64(0) << "命令数量要>0！"
                                << "cxSpinEdit100";
    // The template has a single placeholder, so parameter 3 is not used, yet its count is still
    // checked. No field gets the focus in this case; it stays on the button that was clicked.
    QTest::newRow("repeat count 0 of parameter 3")
        << "ping %d" << 3 << Repeating(0, 1, 0) << qint64(100) << "参数重复次数要>0！"
        << "cxButton1";
    QTest::newRow("cycle count -1 of parameter 2")
        << "ping %d" << 2 << Cycling(0, 1, -1) << qint64(100) << "参数循环次数要>0！"
        << "cxButton1";
}

void TestGenerate::refusals() {
    QFETCH(QString, templateText);
    QFETCH(int, parameter);
    QFETCH(TParameter, rule);
    QFETCH(qint64, count);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // The first run puts text in the output box; without it, the check that a refusal empties the
    // box would prove nothing.
    runThreePings();
    setTemplate(templateText);
    setParameter(parameter, rule);
    form->cxSpinEdit100->setValue(count);
    // A finished run leaves the position at 0, so 2 is a value that only an untouched bar can
    // still show.
    form->cxProgressBar1->setPosition(2);

    const TClick click = clickGenerate(1);
    QCOMPARE(click.unexpected, 0);
    QCOMPARE(click.boxes.size(), 1);
    QCOMPARE(click.boxes[0].owner, form.get());
    QCOMPARE(click.boxes[0].caption, QString("提示"));
    QCOMPARE(click.boxes[0].icon, QMessageBox::Information);
    QCOMPARE(click.boxes[0].text, message);
    QCOMPARE(output(), std::string());
    // The focus is looked at in the window once it is active again, as the
    // user sees it.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(FocusedControl(), focus);
    // The bar is not touched.
    QCOMPARE(form->cxProgressBar1->max(), qint64(3));
    QCOMPARE(form->cxProgressBar1->position(), qint64(2));
}

// The last two values lie just outside the 32-bit range, one below its minimum and one above its
// maximum. Those rows use the step of parameter 4 and the cycle count of parameter 5, which
// neither the template nor a ticked option calls for: every such field has to fit, used or not.
void TestGenerate::parameterOverflowKeepsTheOutput_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("value");
    QTest::newRow("a base of 3e9") << "cxSpinEdit1" << qint64(3000000000);
    QTest::newRow("a step below 32 bits") << "cxSpinEdit14" << qint64(-2147483649);
    QTest::newRow("an unused cycle count") << "cxSpinEdit35" << qint64(2147483648);
}

void TestGenerate::parameterOverflowKeepsTheOutput() {
    QFETCH(QString, field);
    QFETCH(qint64, value);
    runThreePings();
    form->findChild<TSpinEdit*>(field)->setValue(value);
    // A count other than 3 makes the check on the bar's maximum count: had the run got as far as
    // the bar, it would be 50.
    form->cxSpinEdit100->setValue(50);

    verifyErrorBox(clickGenerate(1), Overflow);
    QCOMPARE(output(), std::string("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n"));
    QCOMPARE(form->cxProgressBar1->max(), qint64(3));
    QCOMPARE(form->cxProgressBar1->position(), qint64(0));
}

// The counterpart of parameterOverflowKeepsTheOutput: the parameters are narrowed before the
// output is emptied, the command count only afterwards. The same error box therefore comes with an
// empty output here.
void TestGenerate::countOverflowEmptiesTheOutputFirst() {
    runThreePings();
    form->cxSpinEdit100->setValue(3000000000);
    verifyErrorBox(clickGenerate(1), Overflow);
    QCOMPARE(output(), std::string());
    // The new maximum was taken before the count failed to narrow.
    QCOMPARE(form->cxProgressBar1->max(), qint64(3000000000));
    QCOMPARE(form->cxProgressBar1->position(), qint64(0));
}

// A run replaces what the box holds; if it appended, six lines would be left.
void TestGenerate::twoPressesGiveOneCopy() {
    runThreePings();
    QCOMPARE(clickGenerate().boxes.size(), 0);
    QCOMPARE(output(), std::string("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n"));
}

// After a complete run the position is back at 0 while the maximum keeps the run's count, so the
// bar reads 0 % and not 100 %.
void TestGenerate::progressBarAfterARun() {
    setTemplate(QStringLiteral("host%d"));
    form->cxSpinEdit100->setValue(254);
    QCOMPARE(clickGenerate().boxes.size(), 0);
    QCOMPARE(form->cxProgressBar1->max(), qint64(254));
    QCOMPARE(form->cxProgressBar1->position(), qint64(0));
    QCOMPARE(form->cxProgressBar1->percentText(), QString("0 %"));
}

void TestGenerate::runIsNotAnUndoStep() {
    form->cxMemo2->setFocus();
    // Gives the box an undo step of its own, so that the check after the run shows the history
    // being dropped and not merely empty from the start.
    QTest::keyClicks(form->cxMemo2, "typed");
    QVERIFY(form->cxMemo2->isUndoAvailable());
    runThreePings();
    QVERIFY(!form->cxMemo2->isUndoAvailable());
    // With no history left this must do nothing; it may neither take the run back nor bring
    // "typed" back.
    form->cxMemo2->undo();
    QCOMPARE(output(), std::string("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n"));
    // Editing the output afterwards is undone as usual.
    form->cxMemo2->setFocus();
    form->cxMemo2->setCursorPosition(3, 0);
    QTest::keyClicks(form->cxMemo2, "x");
    form->cxMemo2->undo();
    QCOMPARE(output(), std::string("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n"));
}

void TestGenerate::editsAfterARunUndoAndRedo() {
    runThreePings();
    TTextBox* box = form->cxMemo2;
    box->setFocus();
    // The caret a run leaves at the start, then a line in the middle and the
    // end of the text.
    QTest::keyClicks(box, "# ");
    box->setCursorPosition(1, 16);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "9");
    box->setCursorPosition(3, 0);
    QTest::keyClicks(box, "exit");
    const std::string edited = "# ping 192.168.1.1\r\nping 192.168.1.9\r\nping 192.168.1.3\r\nexit";
    QCOMPARE(output(), edited);
    // How many keystrokes make one undo step is left to the box, so both loops run until the
    // history is used up instead of counting.
    while (box->isUndoAvailable())
        box->undo();
    QCOMPARE(output(), std::string("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n"));
    while (box->isRedoAvailable())
        box->redo();
    QCOMPARE(output(), edited);
}

void TestGenerate::outputBoxIsNotPaintedDuringARun() {
    // The bar is repainted at once while the commands go in; the output
    // box (emptied of an earlier run first) only once the run is over.
    runThreePings();
    // As between two clicks of a user, the window has painted what it had.
    QTest::qWait(50);
    // Counts paint events on the way to a widget. Returning false lets them through, so the
    // widgets paint as usual. Being a QObject, the filter is dropped from the watched widgets when
    // it goes out of scope, before the form does.
    struct TPaints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Paint;
            return false;
        }
    } boxPaints, barPaints;
    // The box is a scroll area, whose text is painted on its viewport; a filter on the box itself
    // would miss those events.
    form->cxMemo2->viewport()->installEventFilter(&boxPaints);
    form->cxProgressBar1->installEventFilter(&barPaints);
    form->cxSpinEdit100->setValue(20000);
    QCOMPARE(clickGenerate().unexpected, 0);
    QVERIFY(barPaints.count > 10);
    // This has to come straight after the click: once the event loop runs, the pending paint
    // arrives, which is what the next check waits for.
    QCOMPARE(boxPaints.count, 0);
    QTRY_VERIFY(boxPaints.count > 0);
    // 20000 commands each end in a line break, and the last break opens one more, empty line.
    QCOMPARE(form->cxMemo2->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), 20001L);
}

void TestGenerate::largeRunCrossesPieces() {
    // Several megabytes: the box takes them in pieces, and the bytes are
    // those of the engine's commands one after another.
    setTemplate(QStringLiteral("useradd -u %d -g %d user%d"));
    // These three settings and the request's rules further down describe the same run, so a change
    // to one needs the same change to the other.
    setParameter(1, Linear(10000));
    setParameter(2, Repeating(500, 1, 7));
    setParameter(3, Cycling(1, 3, 1000));
    form->cxSpinEdit100->setValue(300000);
    QCOMPARE(clickGenerate().boxes.size(), 0);

    TExpandRequest request;
    request.Template = "useradd -u %d -g %d user%d";
    // The step is left out here, so the test relies on the rule's default being the 1 that Linear
    // sets on the form.
    request.Rules[0] = {.Base = 10000};
    request.Rules[1] = {.Base = 500, .Step = 1, .Mode = pmRepeat, .RepeatCount = 7};
    request.Rules[2] = {.Base = 1, .Step = 3, .Mode = pmCycle, .CycleCount = 1000};
    request.CommandCount = 300000;
    std::string expected;
    // The engine hands over commands without a line break, so it is added here as the form adds
    // it.
    ExpandBatch(request, [&expected](std::string_view command) {
        expected += command;
        expected += "\r\n";
    });
    // Guards the size of the test. The shortest command, the first one, has 31 bytes with its line
    // break, so 300000 of them make at least 9300000 bytes, above the 8388608 asked for.
    QVERIFY(expected.size() > std::size_t{8} << 20);
    QVERIFY(output() == expected);
}

// The limit is hit after the run has emptied the box and taken the new maximum, so the old three
// lines are gone and the maximum is 1000.
void TestGenerate::outOfMemory() {
    runThreePings();
    SetGenerateOutputLimitForTesting(1000);
    form->cxSpinEdit100->setValue(1000);
    verifyErrorBox(clickGenerate(1), QStringLiteral("Out of memory."));
    QCOMPARE(output(), std::string());
    QCOMPARE(form->cxProgressBar1->position(), qint64(0));
    QCOMPARE(form->cxProgressBar1->max(), qint64(1000));
    QCOMPARE(form->cxProgressBar1->percentText(), QString("0 %"));

    // The program carries on: a run that fits works as before.
    form->cxSpinEdit100->setValue(3);
    // The limit of 1000 still holds. Three commands of 18 bytes with 8 bytes of index each cost
    // 78.
    QCOMPARE(clickGenerate().boxes.size(), 0);
    QCOMPARE(output(), std::string("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n"));
}

void TestGenerate::limitIsTheWholeCost() {
    // Ten commands of "%d" are 30 bytes; with the box's eight bytes a line
    // for its index they need 110.
    setTemplate(QStringLiteral("%d"));
    form->cxSpinEdit100->setValue(10);
    SetGenerateOutputLimitForTesting(110);
    QCOMPARE(clickGenerate().boxes.size(), 0);
    QCOMPARE(output().size(), std::size_t{30});
    // One byte less than the cost must fail, while a limit equal to the cost passed above: the
    // bound is inclusive.
    SetGenerateOutputLimitForTesting(109);
    verifyErrorBox(clickGenerate(1), QStringLiteral("Out of memory."));
    QCOMPARE(output(), std::string());
}

// The memory runs out inside the output box while it fills (its line index
// cannot grow past 256 KiB): "Out of memory", then an empty box that every
// later run and every edit reaches, as after any other refusal.
void TestGenerate::outOfMemoryPartWayLeavesAWorkingEmptyBox() {
    runThreePings();
    // At eight bytes a line, the index for 200000 lines needs 1600000 bytes, well past the 256 KiB
    // (32768 lines) it can reach.
    form->cxSpinEdit100->setValue(200000);
    // Declared outside the block so that the boxes can be checked once allocations no longer fail.
    TClick click;
    {
        const TFailingAllocations failing(std::size_t{256} << 10, std::size_t{1} << 20);
        click = clickGenerate(1);
        // Shows that an allocation really failed during the run; a refusal up front would bring
        // the same box without testing the filling.
        QVERIFY(failing.failures() > 0);
    }
    verifyErrorBox(click, QStringLiteral("Out of memory."));
    QCOMPARE(output(), std::string());
    QCOMPARE(form->cxProgressBar1->position(), qint64(0));

    form->cxSpinEdit100->setValue(3);
    QCOMPARE(clickGenerate().boxes.size(), 0);
    QCOMPARE(output(), std::string("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n"));

    // The user's own edits: select all, Delete, then typing.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->cxMemo2->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(form->cxMemo2->hasFocus());
    // Select all and Delete on a box that is already empty must leave it empty and ready for
    // typing.
    QTest::keyClick(form->cxMemo2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->cxMemo2, Qt::Key_Delete);
    QCOMPARE(output(), std::string());
    QTest::keyClicks(form->cxMemo2, "x");
    QCOMPARE(output(), std::string("x"));
}

void TestGenerate::limitKeepsWithinTheProcesssOwnLimit_data() {
    QTest::addColumn<int>("limit");
    const std::vector<TOwnMemoryLimit> limits = OwnMemoryLimits();
    // Without a limit to set there would be no rows, so the whole test is skipped from its data
    // function.
    if (limits.empty())
        QSKIP("this system sets no memory limit from inside a process");
    // A row holds only the index. The test calls OwnMemoryLimits again and looks the limit up, so
    // the list must come in the same order both times.
    for (std::size_t i = 0; i < limits.size(); ++i)
        QTest::newRow(limits[i].name.toUtf8().constData()) << int(i);
}

// With 256 MiB left under the limit, a run may count on three quarters of
// it however much memory the machine has.
void TestGenerate::limitKeepsWithinTheProcesssOwnLimit() {
    QFETCH(int, limit);
    constexpr std::size_t room = std::size_t{256} << 20;
    QVERIFY(HoldsUnderOwnLimit(OwnMemoryLimits()[std::size_t(limit)], room, [](std::size_t room) {
        const std::size_t allowed = GenerateOutputLimit();
        // For 256 MiB this accepts more than 128 and at most 192 MiB. The lower bound keeps a
        // needlessly small limit from passing.
        return allowed <= room / 4 * 3 && allowed > room / 2;
    }));
}

VEMORA_GUI_TEST_MAIN(TestGenerate)
#include "GenerateTest.moc"
