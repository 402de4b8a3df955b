/*
 * Paints two one-pixel lines, dark over light, on the widget's last two rows and nothing else.
 */
#include "controls/Bevel.h"

#include "controls/Accessible.h"

#include <QPainter>

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    InstallAccessible<TBevel, TAccessibleWithRole<QAccessible::Separator>>();
}

void TBevel::paintEvent(QPaintEvent*) {
    // With a single row, the dark line would fall at -1, outside the widget.
    if (height() < 2)
        return;
    QPainter painter(this);
    const int right = width() - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, height() - 2, right, height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, height() - 1, right, height() - 1);
}
