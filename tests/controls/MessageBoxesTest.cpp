// The message box, the error box with its full-stop rule, the guard that
// routes a handler's error into it, and the beep hook.
#include "controls/MessageBoxes.h"
#include "ModalCloser.h"
#include "controls/Beep.h"

#include <QApplication>
#include <QTest>

#include <new>

// Checks message and error boxes without a user present. Each test that raises a box calls
// expect() on a ModalCloser first, then makes the call, and afterwards compares the caption, text,
// icon or owner recorded in seen(). The full-stop rule is tested through ErrorBoxText alone, so
// its table needs no window. The application name set in initTestCase() is the caption the error
// box test expects.
class TestMessageBoxes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void messageBoxIsOwnedAndCaptioned();
    void fullStopRule_data();
    void fullStopRule();
    void errorBoxBelongsToTheApplication();
    void guardShowsPlatformErrors();
    void guardShowsOutOfMemory();
    void guardIsSilentWithoutError();
    void beepHookCounts();
};

void TestMessageBoxes::initTestCase() {
    QApplication::setApplicationName(QStringLiteral("Vemora"));
}

void TestMessageBoxes::messageBoxIsOwnedAndCaptioned() {
    QWidget owner;
    owner.show();
    ModalCloser closer;
    closer.expect();
    ShowMessageBox(&owner, QStringLiteral("命令数量要>0！"));
    QCOMPARE(closer.seen().size(), 1);
    const SeenBox& box = closer.seen().front();
    QCOMPARE(box.caption, QStringLiteral("提示"));
    QCOMPARE(box.text, QStringLiteral("命令数量要>0！"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.owner, &owner);
    QCOMPARE(closer.unexpected(), 0);
}

void TestMessageBoxes::fullStopRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The rows surround the code of the full stop, 0x2E. A last character above it gets a full
    // stop added, while one at or below it leaves the text alone: ')' is 0x29, '"' 0x22 and ','
    // 0x2C, but '/' is 0x2F.
    QTest::newRow("closing parenthesis sorts below")
        << "Overflow while converting variant of type (Int64) into type (Integer)"
        << "Overflow while converting variant of type (Int64) into type (Integer)";
    QTest::newRow("full stop already") << "Access is denied."
                                       << "Access is denied.";
    QTest::newRow("letter") << "Stream write error"
                            << "Stream write error.";
    QTest::newRow("digit") << "Error 5"
                           << "Error 5.";
    QTest::newRow("slash sorts above") << "a/"
                                       << "a/.";
    QTest::newRow("comma sorts below") << "a,"
                                       << "a,";
    QTest::newRow("quote sorts below") << "Cannot create file \"x\""
                                       << "Cannot create file \"x\"";
    // A Chinese character sorts far above 0x2E, so it gets the ASCII full stop, not the Chinese
    // one.
    QTest::newRow("Chinese") << "无法创建"
                             << "无法创建.";
    // There is no last character to compare, and the text must stay empty.
    QTest::newRow("empty") << ""
                           << "";
}

void TestMessageBoxes::fullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

void TestMessageBoxes::errorBoxBelongsToTheApplication() {
    QWidget window;
    window.show();
    ModalCloser closer;
    closer.expect();
    ShowErrorBox(QStringLiteral("Stream write error"));
    QCOMPARE(closer.seen().size(), 1);
    const SeenBox& box = closer.seen().front();
    QCOMPARE(box.caption, QStringLiteral("Vemora"));
    QCOMPARE(box.text, QStringLiteral("Stream write error."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // No owner is expected even though a window is on show.
    QCOMPARE(box.owner, nullptr);
}

void TestMessageBoxes::guardShowsPlatformErrors() {
    ModalCloser closer;
    closer.expect();
    bool after = false;
    RunGuarded([&] {
        // Only the end of the message counts: it ends in a Chinese character, so one full stop is
        // added there, and the one in the middle makes no difference.
        throw EPlatformError(QStringLiteral("Cannot create file \"/x/y.txt\". 拒绝访问"));
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen().front().text,
             QStringLiteral("Cannot create file \"/x/y.txt\". 拒绝访问."));
    QCOMPARE(closer.seen().front().icon, QMessageBox::Critical);
}

void TestMessageBoxes::guardShowsOutOfMemory() {
    ModalCloser closer;
    closer.expect();
    // The expected text is a fixed sentence, not the exception's what().
    RunGuarded([] { throw std::bad_alloc(); });
    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen().front().text, QStringLiteral("Out of memory."));
}

void TestMessageBoxes::guardIsSilentWithoutError() {
    ModalCloser closer;
    int runs = 0;
    RunGuarded([&] { ++runs; });
    QCOMPARE(runs, 1);
    // Runs the event loop for 20 ms, so that a box opened by a posted event would also have time
    // to appear.
    QTest::qWait(20);
    QCOMPARE(closer.seen().size(), 0);
}

void TestMessageBoxes::beepHookCounts() {
    int beeps = 0;
    SetBeepHook([&] { ++beeps; });
    SystemBeep();
    SystemBeep();
    // The hook refers to the local counter, so it is removed before the comparison, which returns
    // early when it fails.
    SetBeepHook({});
    QCOMPARE(beeps, 2);
}

VEMORA_GUI_TEST_MAIN(TestMessageBoxes)
#include "MessageBoxesTest.moc"
