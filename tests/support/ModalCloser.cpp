/*
 * Polls for the application's active modal widget and answers each newly shown one once, from
 * within the event loop that the blocking call runs. A poll records the box, takes the oldest
 * queued handler and defers the answer by one turn; the Hide event then drops the box from
 * showing_, so a later showing is handled afresh. Boxes and expectations are paired by order
 * alone, so queue expectations in the order the boxes will appear.
 */
#include "ModalCloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QWidget>

ModalCloser::ModalCloser(int pollMs) {
    timer_.setInterval(pollMs);
    connect(&timer_, &QTimer::timeout, this, &ModalCloser::poll);
    timer_.start();
}

ModalCloser::~ModalCloser() = default;

void ModalCloser::expect(Handler handler) {
    if (!handler)
        handler = [](QWidget*) {}; // default answer, see poll()
    pending_.append(std::move(handler));
}

void ModalCloser::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || showing_.contains(modal))
        return;
    showing_.append(modal);
    modal->installEventFilter(this);

    SeenBox box;
    box.className = QString::fromLatin1(modal->metaObject()->className());
    box.caption = modal->windowTitle();
    // A bare pointer: use it only while the parent widget is alive.
    box.owner = modal->parentWidget();
    auto* message = qobject_cast<QMessageBox*>(modal);
    if (message) {
        box.text = message->text();
        box.icon = message->icon();
    }
    seen_.append(box);

    Handler handler;
    if (pending_.isEmpty())
        ++unexpected_;
    else
        handler = pending_.takeFirst();

    // Closing inside the timer slot would re-enter the modal loop's caller
    // before the box has finished showing; answer on the next turn.
    QTimer::singleShot(0, modal, [modal, message, handler] {
        // The box is the timer's context object, so this never runs if the box is destroyed first.
        // An unexpected box has an empty handler and goes straight to the default answer.
        if (handler) {
            handler(modal);
            // A handler that only inspected leaves the default answer.
            if (!modal->isVisible())
                return;
        }
        if (message) {
            QAbstractButton* button = message->defaultButton();
            if (!button && !message->buttons().isEmpty())
                button = message->buttons().first();
            if (button) {
                // Clicking, unlike reject(), makes the box report that button as its result.
                button->click();
                return;
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
}

bool ModalCloser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        showing_.removeIf(
            [watched](const QPointer<QWidget>& box) { return !box || box == watched; });
        watched->removeEventFilter(this);
    }
    // False lets the event carry on to the widget.
    return false;
}

void UseOffscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
