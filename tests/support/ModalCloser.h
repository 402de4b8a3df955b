// Closes the modal boxes a GUI test expects, and fails the test on any it
// does not, so that a stray box never hangs a run until the time limit.
//
//   ModalCloser closer;                 // armed before the call that blocks
//   closer.expect();                    // one box is expected
//   window.cxButton1Click();            // shows a box; the closer presses OK
//   QCOMPARE(closer.seen().size(), 1);
//   QCOMPARE(closer.seen()[0].text, ...);
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

struct SeenBox {
    QString className; // metaObject()->className() of the modal widget
    QString caption;   // windowTitle()
    QString text;      // QMessageBox::text(), empty for other dialogs
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* owner = nullptr; // parentWidget()
};

class ModalCloser : public QObject {
public:
    // How a box is answered: by default, a QMessageBox gets its default or
    // first button and any other dialog is rejected. A custom handler
    // receives the modal widget and must close it.
    using Handler = std::function<void(QWidget*)>;

    explicit ModalCloser(int pollMs = 5);
    ~ModalCloser() override;

    // Expects the next box; the handler, if given, closes it.
    void expect(Handler handler = {});

    const QList<SeenBox>& seen() const { return seen_; }
    // Boxes that appeared with nothing expected (each was closed and recorded).
    int unexpected() const { return unexpected_; }

private:
    void poll();
    // Forgets a box once it hides, so a dialog shown again (one kept for a
    // window's lifetime) counts as a new box, while a dialog that becomes
    // active again when a box it opened closes does not.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTimer timer_;
    QList<Handler> pending_;
    QList<SeenBox> seen_;
    QList<QPointer<QWidget>> showing_; // handled and not yet hidden
    int unexpected_ = 0;
};

// The platform for GUI tests: offscreen unless the caller chose one.
void UseOffscreenUnlessSet();

// QTEST_MAIN with the platform choice above made before QApplication exists.
#define VEMORA_GUI_TEST_MAIN(TestClass) VEMORA_GUI_TEST_MAIN_PREPARED(TestClass, [] {})

// The same, with `prepare()` called first, for what start-up does before the
// application object exists.
#define VEMORA_GUI_TEST_MAIN_PREPARED(TestClass, prepare)                                          \
    int main(int argc, char** argv) {                                                              \
        prepare();                                                                                 \
        UseOffscreenUnlessSet();                                                                   \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
