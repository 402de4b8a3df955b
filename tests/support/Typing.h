// Text typed into a widget as a user types it: ASCII from the keyboard,
// anything else committed by an input method, as Chinese is, and a
// character outside the Basic Multilingual Plane whole.
#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>

inline void TypeText(QWidget* widget, const QString& text) {
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (codePoint < 0x80) {
            QTest::keyClicks(widget, character);
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(character);
        QApplication::sendEvent(widget, &commit);
    }
}
