// A shown, active main window for each test, and the name of the control
// that holds the keyboard focus.
#pragma once

#include "controls/Fonts.h"
#include "controls/QtTranslations.h"
#include "forms/MainFrm.h"

#include <QApplication>
#include <QTest>

#include <memory>

inline void PrepareMainFormTests() {
    InstallFontSubstitutions();
    InstallQtTranslations();
    QApplication::setApplicationName(QStringLiteral("Vemora"));
}

inline std::unique_ptr<TMainForm> ShowMainForm() {
    auto form = std::make_unique<TMainForm>();
    MainForm = form.get();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the main window did not become active");
    return form;
}

// The named control the focus is in (a field's inner line edit counts as
// the field).
inline QString FocusedControl() {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty() &&
            !widget->objectName().startsWith(QLatin1String("qt_")))
            return widget->objectName();
    return {};
}
