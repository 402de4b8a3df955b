/*
 * Keeps a position between 0 and a maximum and paints its share as a filled strip under a
 * percentage. The setters store the numbers at once, then compare what would show, the percentage
 * and the filled pixels, with the pair the last paint recorded, and ask for a paint only if they
 * differ. paintEvent records the new pair before it draws.
 */
#include "platform/ProgressBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <algorithm>

namespace {

// Positions span the whole 64-bit range, so share x 100 needs more bits.
__extension__ using Wide = __int128;

// numerator / denominator rounded to the nearest whole number, halves to
// even; both non-negative, denominator positive.
Wide DivideHalfEven(Wide numerator, Wide denominator) {
    // With a maximum of 200, position 1 gives 100 / 200, a tie on quotient 0, so 0 %; position 3
    // gives 300 / 200, a tie on 1, so 2 %.
    const Wide quotient = numerator / denominator;
    const Wide twiceRemainder = (numerator % denominator) * 2;
    if (twiceRemainder > denominator || (twiceRemainder == denominator && (quotient & 1) != 0))
        return quotient + 1;
    return quotient;
}

} // namespace

TProgressBar::TProgressBar(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background first, so paintEvent has to cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TProgressBar::setMax(qint64 max) {
    if (max == max_ || max <= Minimum)
        return;
    max_ = max;
    position_ = std::min(position_, max_);
    scheduleIfChanged();
}

void TProgressBar::setPosition(qint64 position) {
    position_ = std::clamp(position, Minimum, max_);
    scheduleIfChanged();
}

int TProgressBar::percent() const {
    const Wide share = DivideHalfEven(Wide(position_ - Minimum) * 100, Wide(max_) - Minimum);
    return static_cast<int>(std::min<Wide>(share, 100));
}

QString TProgressBar::percentText() const {
    return QString::number(percent()) + QStringLiteral(" %");
}

int TProgressBar::filledWidth() const {
    const int inner = std::max(0, width() - 2);
    // Rounded down, unlike percent(): at 999 of 1000 with 98 inner pixels the strip is 97 wide
    // while the text reads 100 %.
    return static_cast<int>(Wide(position_ - Minimum) * inner / (Wide(max_) - Minimum));
}

TProgressBar::TShown TProgressBar::shown() const {
    return {percent(), filledWidth()};
}

void TProgressBar::scheduleIfChanged() {
    // painted_ starts as -1 and -1, which shown() never returns, so the first change is scheduled
    // too.
    if (shown() != painted_)
        update();
}

void TProgressBar::repaintIfChanged() {
    if (shown() != painted_)
        repaint();
}

void TProgressBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

QSize TProgressBar::sizeHint() const {
    return {100, 20};
}

void TProgressBar::paintEvent(QPaintEvent*) {
    painted_ = shown();
    QPainter painter(this);

    // The frame and the empty track come from the desktop's style.
    QStyleOptionProgressBar option;
    option.initFrom(this);
    option.minimum = 0;
    option.maximum = 100;
    option.progress = 0;
    painter.fillRect(rect(), palette().color(QPalette::Base));
    style()->drawControl(QStyle::CE_ProgressBarGroove, &option, &painter, this);

    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const QRect filled(inner.left(), inner.top(), painted_.filledWidth, inner.height());
    painter.fillRect(filled, palette().color(QPalette::Highlight));

    const QString text = percentText();
    painter.setPen(palette().color(QPalette::WindowText));
    // The text is drawn twice in the same place, each time clipped to one side of the strip's end,
    // so a digit lying across it changes colour partway.
    painter.setClipRect(inner.adjusted(painted_.filledWidth, 0, 0, 0));
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.setClipRect(filled);
    painter.drawText(inner, Qt::AlignCenter, text);
}
