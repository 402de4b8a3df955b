/*
 * Draws a two-pixel line, dark above light, along the widget's bottom edge and presents the widget
 * to assistive tools as a separator.
 */
#include "platform/Bevel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

QAccessibleInterface* AccessibleBevel(const QString& className, QObject* object) {
    if (className == QLatin1String(TBevel::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<TBevel*>(object), QAccessible::Separator);
    // Null lets Qt go on to its other factories for this class.
    return nullptr;
}

} // namespace

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    // A static is initialised once, so later bevels do not install the factory again.
    static const bool accessible = (QAccessible::installFactory(&AccessibleBevel), true);
    Q_UNUSED(accessible);
}

void TBevel::paintEvent(QPaintEvent*) {
    if (height() < 2)
        return;
    QPainter painter(this);
    const int right = width() - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, height() - 2, right, height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, height() - 1, right, height() - 1);
}
