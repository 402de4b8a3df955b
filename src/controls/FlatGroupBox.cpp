/*
 * Paints the whole box without the style's help: the frame first, then the caption on a filled
 * patch that interrupts the frame's top line.
 */
#include "controls/FlatGroupBox.h"

#include <QPainter>

TFlatGroupBox::TFlatGroupBox(QWidget* parent) : QGroupBox(parent) {}

void TFlatGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int captionMiddle = metrics.height() / 2;

    painter.setPen(palette().color(QPalette::Dark));
    // The top line runs through the caption's middle, at 8 for a font height of 16; the -1s keep
    // the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, captionMiddle, -1, -1));

    const QString caption = title();
    if (caption.isEmpty())
        return;
    const int indent = 8;
    const QRect captionRect(indent, 0, metrics.horizontalAdvance(caption) + 2, metrics.height());
    painter.fillRect(captionRect, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignCenter, caption);
}
