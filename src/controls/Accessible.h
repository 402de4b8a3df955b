// What a screen reader is told of a control kind whose Qt base class says the
// wrong thing (a plain widget is a pane to Qt, whatever it shows). Qt asks
// its installed factories for every widget; each control kind installs one
// for its own class, once, when its first widget is made.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

// The widget as Qt describes any widget, with another role.
template <QAccessible::Role Role> class TAccessibleWithRole : public QAccessibleWidget {
public:
    explicit TAccessibleWithRole(QWidget* widget) : QAccessibleWidget(widget, Role) {}
};

// Qt's factory for TWidget: a TInterface for a widget of exactly that class
// (Qt asks again with each base class's name until a factory answers).
template <class TWidget, class TInterface>
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(TWidget::staticMetaObject.className()))
        return nullptr;
    return new TInterface(static_cast<TWidget*>(object));
}

// From now on every widget of class TWidget is offered to assistive
// technology as a TInterface made from it.
template <class TWidget, class TInterface> void InstallAccessible() {
    static const bool installed =
        (QAccessible::installFactory(&AccessibleFactory<TWidget, TInterface>), true);
    (void)installed;
}
