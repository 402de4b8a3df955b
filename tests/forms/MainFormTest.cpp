// The main window as it starts: its controls, their places and values, the
// tab order, the font and the exit button.
#include "MainFormFixture.h"
#include "ModalCloser.h"

#include "controls/FlatGroupBox.h"
#include "controls/ProgressBar.h"
#include "controls/SpinEdit.h"
#include "controls/TextBox.h"
#include "forms/AboutFrm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// Builds a new main window for each test and checks it as it first appears. Qt Test runs the
// private slots in the order declared, with init() and cleanup() around each of them and around
// each row of a _data slot, so no test sees values, focus or enabled states left by another.
class TestMainForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TMainForm> form;

    // Searches the window's whole child tree by object name and type. A control of the right name
    // but another type also gives null, and the warning then names it, which a failed pointer
    // check alone would not.
    template <typename T> T* control(const QString& name) {
        T* found = form->findChild<T*>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }

private slots:
    void initTestCase() { PrepareMainFormTests(); }
    void init() { form = ShowMainForm(); }
    void cleanup() {
        // The window goes first, then the global is cleared, so the next test starts without a
        // pointer to a destroyed window.
        form.reset();
        MainForm = nullptr;
    }

    void window();
    void membersAreTheNamedControls();
    void placesAndSizes_data();
    void placesAndSizes();
    void captions_data();
    void captions();
    void startState();
    void fontShowsChineseAt12Pixels();
    void parameterBoxesAreFlat();
    void tabOrder();
    void tabFromStepGoesToCycleThenRepeat();
    void baseAcceptsValuesBeyond32Bits();
    void exitClosesTheWindow();
    void aboutShowsAFreshDialogEachTime();
};

void TestMainForm::window() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Vemora V3.2"));
    QCOMPARE(form->size(), QSize(785, 637));
    // Equal minimum and maximum sizes pin the window at 785 x 637, which fits the missing maximize
    // button checked below.
    QCOMPARE(form->minimumSize(), QSize(785, 637));
    QCOMPARE(form->maximumSize(), QSize(785, 637));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));
}

// Compares addresses: the member and the child found by name must be one object, since the tests
// below reach controls either way.
void TestMainForm::membersAreTheNamedControls() {
    QCOMPARE(form->cxMemo1, control<TTextBox>("cxMemo1"));
    QCOMPARE(form->cxMemo2, control<TTextBox>("cxMemo2"));
    QCOMPARE(form->cxSpinEdit100, control<TSpinEdit>("cxSpinEdit100"));
    QCOMPARE(form->cxProgressBar1, control<TProgressBar>("cxProgressBar1"));
    QCOMPARE(form->cxSpinEdit35, control<TSpinEdit>("cxSpinEdit35"));
    QCOMPARE(form->cxCheckBox15, control<QCheckBox>("cxCheckBox15"));
    QCOMPARE(form->cxButton4, control<QPushButton>("cxButton4"));
    QCOMPARE(form->Label26, control<QLabel>("Label26"));
    QCOMPARE(form->cxGroupBox7, control<TFlatGroupBox>("cxGroupBox7"));
}

void TestMainForm::placesAndSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    // Names each row after its control, so a failure report says which one is off. The rectangles
    // are relative to the parent named in the row.
    const auto row = [](const QString& name, const QString& parent, QRect geometry) {
        QTest::newRow(qPrintable(name)) << name << parent << geometry;
    };
    row("cxGroupBox1", "TMainForm", {11, 9, 762, 150});
    row("Label1", "cxGroupBox1", {8, 19, 180, 12});
    row("cxMemo1", "cxGroupBox1", {2, 39, 758, 109});
    row("cxGroupBox2", "TMainForm", {11, 163, 762, 166});
    // These label numbers follow no formula, so they are listed in box order: index k - 1 belongs
    // to box k + 2.
    const QStringList baseLabels = {"Label2", "Label19", "Label21", "Label23", "Label25"};
    const QStringList stepLabels = {"Label10", "Label20", "Label22", "Label24", "Label26"};
    // The five boxes repeat one layout at a pitch of 150. For k = 3 the box is cxGroupBox5 at x =
    // 6 + 150 * 2 = 306; with a width of 149 it ends one pixel short of the next at 456. Its
    // fields are cxSpinEdit3, cxSpinEdit13, cxSpinEdit23 and cxSpinEdit33, 26 pixels apart from
    // top to bottom.
    for (int k = 1; k <= 5; ++k) {
        const QString box = QStringLiteral("cxGroupBox%1").arg(k + 2);
        const int labelLeft = k == 1 ? 47 : 45;
        row(box, "cxGroupBox2", {6 + 150 * (k - 1), 22, 149, 139});
        row(baseLabels[k - 1], box, {labelLeft, 26, 36, 12});
        row(stepLabels[k - 1], box, {labelLeft, 51, 36, 12});
        row(QStringLiteral("cxSpinEdit%1").arg(k), box, {81, 22, 60, 20});
        row(QStringLiteral("cxSpinEdit1%1").arg(k), box, {81, 48, 60, 20});
        row(QStringLiteral("cxSpinEdit2%1").arg(k), box, {81, 74, 60, 20});
        row(QStringLiteral("cxSpinEdit3%1").arg(k), box, {81, 100, 60, 20});
        row(QStringLiteral("cxCheckBox%1").arg(k), box, {4, 76, 77, 20});
        row(QStringLiteral("cxCheckBox1%1").arg(k), box, {4, 101, 77, 20});
    }
    row("cxGroupBox8", "TMainForm", {11, 333, 762, 292});
    row("Label18", "cxGroupBox8", {8, 20, 60, 12});
    row("cxSpinEdit100", "cxGroupBox8", {74, 16, 75, 20});
    row("cxMemo2", "cxGroupBox8", {7, 41, 675, 226});
    // The bar overlaps the memo's last pixel row: the memo ends at 41 + 226 = 267 and the bar
    // starts at 266.
    row("cxProgressBar1", "cxGroupBox8", {7, 266, 675, 20});
    row("cxButton1", "cxGroupBox8", {686, 40, 70, 25});
    row("cxButton2", "cxGroupBox8", {686, 87, 70, 25});
    row("cxButton3", "cxGroupBox8", {686, 134, 70, 25});
    row("cxButton4", "cxGroupBox8", {686, 181, 70, 25});
}

void TestMainForm::placesAndSizes() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QWidget* widget = control<QWidget>(name);
    QVERIFY(widget);
    // pos() counts from the parent, so the same numbers under another parent would be another
    // place on the window.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->pos(), geometry.topLeft());
    if (qobject_cast<QLabel*>(widget)) {
        // A caption may grow to the right to show itself whole.
        QCOMPARE(widget->height(), geometry.height());
        QVERIFY(widget->width() >= geometry.width());
    } else {
        QCOMPARE(widget->size(), geometry.size());
    }
}

void TestMainForm::captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("cxGroupBox1") << "cxGroupBox1"
                                 << "命令模板";
    QTest::newRow("Label1") << "Label1"
                            << "请输入命令模板，参数格式为：%d";
    QTest::newRow("cxGroupBox2") << "cxGroupBox2"
                                 << "参数设置";
    // The parameter number and the box number differ by two: k = 1 puts 参数1： on cxGroupBox3.
    for (int k = 1; k <= 5; ++k) {
        QTest::addRow("cxGroupBox%d", k + 2)
            << QStringLiteral("cxGroupBox%1").arg(k + 2) << QStringLiteral("参数%1：").arg(k);
        QTest::addRow("cxCheckBox%d", k)
            << QStringLiteral("cxCheckBox%1").arg(k) << QStringLiteral("重复次数：");
        QTest::addRow("cxCheckBox1%d", k)
            << QStringLiteral("cxCheckBox1%1").arg(k) << QStringLiteral("循环个数：");
    }
    for (const char* name : {"Label2", "Label19", "Label21", "Label23", "Label25"})
        QTest::newRow(name) << name << "基数：";
    for (const char* name : {"Label10", "Label20", "Label22", "Label24", "Label26"})
        QTest::newRow(name) << name << "步长：";
    QTest::newRow("cxGroupBox8") << "cxGroupBox8"
                                 << "命令生成：";
    QTest::newRow("Label18") << "Label18"
                             << "命令数量：";
    QTest::newRow("cxButton1") << "cxButton1"
                               << "生成命令";
    QTest::newRow("cxButton2") << "cxButton2"
                               << "保存结果";
    QTest::newRow("cxButton3") << "cxButton3"
                               << "关于";
    QTest::newRow("cxButton4") << "cxButton4"
                               << "退出";
}

void TestMainForm::captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QWidget* widget = control<QWidget>(name);
    QVERIFY(widget);
    // A group box keeps its caption in title(), a label in its own text(). The remaining rows are
    // check boxes and push buttons, which share QAbstractButton; another kind of widget would need
    // its own branch, as the last cast would give null.
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(box->title(), caption);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), caption);
    else
        QCOMPARE(qobject_cast<QAbstractButton*>(widget)->text(), caption);
}

void TestMainForm::startState() {
    QCOMPARE(form->cxMemo1->textBytes(), std::string());
    QCOMPARE(form->cxMemo2->textBytes(), std::string());
    QCOMPARE(form->cxSpinEdit100->value(), qint64(100));
    QCOMPARE(form->cxSpinEdit100->text(), QString("100"));
    QCOMPARE(form->cxProgressBar1->position(), qint64(0));
    QCOMPARE(form->cxProgressBar1->max(), qint64(100));
    QCOMPARE(form->cxProgressBar1->percentText(), QString("0 %"));
    for (int k = 1; k <= 5; ++k) {
        // The role digit and the box number are joined into the name: role 2 with k = 3 gives
        // cxSpinEdit23.
        const auto field = [&](const char* role) {
            return control<TSpinEdit>(QStringLiteral("cxSpinEdit%1%2").arg(role).arg(k));
        };
        QCOMPARE(field("")->value(), qint64(0));
        QCOMPARE(field("1")->value(), qint64(1));
        QVERIFY(field("")->isEnabled());
        QVERIFY(field("1")->isEnabled());
        for (const char* count : {"2", "3"}) {
            QCOMPARE(field(count)->value(), qint64(10));
            QCOMPARE(field(count)->text(), QString("10"));
            QVERIFY(!field(count)->isEnabled());
        }
        for (const QString& name :
             {QStringLiteral("cxCheckBox%1").arg(k), QStringLiteral("cxCheckBox1%1").arg(k)}) {
            QVERIFY(control<QCheckBox>(name)->isEnabled());
            QVERIFY(!control<QCheckBox>(name)->isChecked());
        }
    }
    QVERIFY(!form->cxMemo2->isReadOnly());
}

void TestMainForm::fontShowsChineseAt12Pixels() {
    QCOMPARE(form->font().pixelSize(), 12);
    // Asks for the font the button itself uses, not the window's. One UTF-16 unit per character is
    // enough because these characters all lie in the basic plane, and the failure message shows
    // the one that is missing.
    const QFontMetrics metrics(form->cxButton1->font());
    for (const QChar c : QStringLiteral("命令模板参数设置：重复次数循环个数"))
        QVERIFY2(metrics.inFontUcs4(c.unicode()), qPrintable(QString(c)));
}

void TestMainForm::parameterBoxesAreFlat() {
    for (int k = 3; k <= 7; ++k)
        QVERIFY(
            qobject_cast<TFlatGroupBox*>(control<QWidget>(QStringLiteral("cxGroupBox%1").arg(k))));
    for (const char* name : {"cxGroupBox1", "cxGroupBox2", "cxGroupBox8"})
        QVERIFY(!qobject_cast<TFlatGroupBox*>(control<QWidget>(name)));
}

void TestMainForm::tabOrder() {
    // All count fields enabled, so the whole chain shows.
    for (int k = 1; k <= 5; ++k) {
        control<TSpinEdit>(QStringLiteral("cxSpinEdit2%1").arg(k))->setEnabled(true);
        control<TSpinEdit>(QStringLiteral("cxSpinEdit3%1").arg(k))->setEnabled(true);
    }
    QStringList expected = {"cxMemo1"};
    // Within a box the lower count, cxSpinEdit3x, comes before the upper one, cxSpinEdit2x, so the
    // tab order differs from the order on screen.
    for (int k = 1; k <= 5; ++k)
        for (const char* name : {"cxSpinEdit%1", "cxSpinEdit1%1", "cxSpinEdit3%1", "cxSpinEdit2%1",
                                 "cxCheckBox%1", "cxCheckBox1%1"})
            expected << QString::fromLatin1(name).arg(k);
    // Ending on the starting control shows that the chain closes. The list holds 1 + 5 * 6 + 7 =
    // 38 names, so 37 Tabs are sent.
    expected << "cxSpinEdit100"
             << "cxMemo2"
             << "cxButton1"
             << "cxButton2"
             << "cxButton3"
             << "cxButton4"
             << "cxMemo1";

    form->cxMemo1->setFocus(Qt::TabFocusReason);
    // Focus may arrive only once the window system has activated the window, so this waits; the
    // loop below then starts from a known control.
    QTRY_COMPARE(FocusedControl(), QString("cxMemo1"));
    QStringList visited = {FocusedControl()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << FocusedControl();
    }
    QCOMPARE(visited, expected);
}

void TestMainForm::tabFromStepGoesToCycleThenRepeat() {
    form->cxSpinEdit11->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // With both counts disabled, Tab passes them by.
    QCOMPARE(FocusedControl(), QString("cxCheckBox1"));

    form->cxSpinEdit21->setEnabled(true);
    form->cxSpinEdit31->setEnabled(true);
    form->cxSpinEdit11->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), QString("cxSpinEdit31"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), QString("cxSpinEdit21"));
}

void TestMainForm::baseAcceptsValuesBeyond32Bits() {
    form->cxSpinEdit1->setFocus(Qt::TabFocusReason);
    // Removes the initial 0 so that the typed text is just 3e9.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), "3e9");
    // Moving the focus away ends the edit before text and value are read. The result, 3000000000,
    // is above the signed 32-bit maximum of 2147483647, so a value kept in a 32-bit int would not
    // survive.
    form->cxSpinEdit11->setFocus(Qt::TabFocusReason);
    QCOMPARE(form->cxSpinEdit1->text(), QString("3000000000"));
    QCOMPARE(form->cxSpinEdit1->value(), qint64(3000000000));
}

void TestMainForm::exitClosesTheWindow() {
    // Must exist before the click: a modal question would run its own event loop, and the click
    // would not return until it was closed.
    ModalCloser closer;
    QTest::mouseClick(form->cxButton4, Qt::LeftButton);
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(closer.unexpected(), 0); // no question before closing
}

void TestMainForm::aboutShowsAFreshDialogEachTime() {
    ModalCloser closer;
    // Each showing is the dialog the global names at that moment.
    const auto remember = [&](QWidget* dialog) {
        QCOMPARE(dialog, static_cast<QWidget*>(AboutForm));
    };
    // One handler per showing, registered before the calls because each dialog has come and gone
    // by the time cxButton3Click() returns.
    closer.expect(remember);
    closer.expect(remember);
    form->cxButton3Click();
    // The global is null again between showings, so the second call cannot find the first dialog
    // through it.
    QCOMPARE(AboutForm, nullptr);
    form->cxButton3Click();
    QCOMPARE(AboutForm, nullptr);
    QCOMPARE(closer.seen().size(), 2);
    for (const SeenBox& box : closer.seen()) {
        QCOMPARE(box.caption, QStringLiteral("关于"));
        QCOMPARE(box.owner, nullptr);
    }
    QCOMPARE(closer.unexpected(), 0);
}

VEMORA_GUI_TEST_MAIN(TestMainForm)
#include "MainFormTest.moc"
