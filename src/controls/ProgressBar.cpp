/*
 * Moving the bar and painting it are kept apart: setPosition stores a clamped position and asks
 * for a paint only if the bar would look different from painted_. paintEvent alone sets painted_,
 * then widens it into the range of positions that look the same, and reports a new percentage
 * before it draws. A new maximum or size empties that range, so looksAsPainted goes back to
 * comparing percentage and filled width. The empty track is kept as a pixmap until the size,
 * style, palette or enabled state changes.
 */
#include "controls/ProgressBar.h"

#include "controls/Accessible.h"

#include <QEvent>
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
    const Wide quotient = numerator / denominator;
    const Wide twiceRemainder = (numerator % denominator) * 2;
    // At max 200, position 1 gives 100 / 200: quotient 0, a tie, and 0 is even, so 0 %. Position 3
    // gives 300 / 200: quotient 1, a tie, and 1 is odd, so 2 %.
    if (twiceRemainder > denominator || (twiceRemainder == denominator && (quotient & 1) != 0))
        return quotient + 1;
    return quotient;
}

// Without it a screen reader would take the bar for a plain pane: the
// progress-bar role, and the percentage as the value, read-only.
class TAccessibleProgressBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TAccessibleProgressBar(TProgressBar* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return bar()->percentText();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return bar()->percent(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    const TProgressBar* bar() const { return static_cast<const TProgressBar*>(object()); }
};

} // namespace

TProgressBar::TProgressBar(QWidget* parent) : QWidget(parent) {
    InstallAccessible<TProgressBar, TAccessibleProgressBar>();
    setFocusPolicy(Qt::NoFocus);
    // Qt does not clear the background first, so paintEvent has to cover every pixel, which the
    // groove pixmap does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TProgressBar::setMax(qint64 max) {
    if (max == max_ || max <= Minimum)
        return;
    max_ = max;
    position_ = std::min(position_, max_);
    // The range was worked out for the old maximum. Going from 100 to 200 at position 50 halves
    // the percentage, yet 50 would still lie in the old range and nothing would be painted.
    forgetPainted();
    scheduleIfChanged();
}

void TProgressBar::setPosition(qint64 position) {
    position_ = std::clamp(position, Minimum, max_);
    if (!looksAsPainted())
        update();
}

void TProgressBar::announceIfChanged() {
    // announcedPercent_ starts at 0, so a first paint at 0 % announces nothing.
    if (painted_.percent == announcedPercent_)
        return;
    announcedPercent_ = painted_.percent;
    QAccessibleValueChangeEvent event(this, announcedPercent_);
    QAccessible::updateAccessibility(&event);
}

int TProgressBar::percent() const {
    return shown().percent;
}

QString TProgressBar::percentText() const {
    return QString::number(percent()) + QStringLiteral(" %");
}

int TProgressBar::filledWidth(qint64 position) const {
    // One pixel on each side belongs to the frame. The result rounds down: 102 wide, position 100
    // of 300 gives 100 * 100 / 300 = 33, and the track is full only at the maximum.
    const int inner = std::max(0, width() - 2);
    return static_cast<int>(Wide(position - Minimum) * inner / (Wide(max_) - Minimum));
}

TProgressBar::TShown TProgressBar::shownAt(qint64 position) const {
    // The divisor is positive because setMax refuses anything not above Minimum. The text can
    // reach 100 % before the end: 199 of 200 is 99.5, which rounds to 100.
    const Wide share = DivideHalfEven(Wide(position - Minimum) * 100, Wide(max_) - Minimum);
    return {static_cast<int>(std::min<Wide>(share, 100)), filledWidth(position)};
}

TProgressBar::TShown TProgressBar::shown() const {
    return shownAt(position_);
}

bool TProgressBar::looksAsPainted() const {
    if (paintedFrom_ <= paintedTo_)
        return position_ >= paintedFrom_ && position_ <= paintedTo_;
    // Before the first paint painted_ holds -1 and -1, which no real state equals, so the first
    // move asks for a paint.
    return shown() == painted_;
}

void TProgressBar::findPaintedRange() {
    // Percentage and filled width never fall as the position rises, so the
    // positions that look like this one form a range around it; its ends
    // are found by halving, once per paint.
    qint64 low = Minimum;
    // position_ matches painted_, which paintEvent has just taken from it, so both searches start
    // from a match. With max 1000 and 100 inner pixels, position 500 shows 50 % and 50 pixels; the
    // width holds for 500 to 509, the percentage for 495 to 505, so the range is 500 to 505.
    qint64 high = position_;
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (shownAt(middle) == painted_)
            high = middle;
        else
            low = middle + 1;
    }
    paintedFrom_ = low;
    low = position_;
    high = max_;
    while (low < high) {
        // Rounds up, unlike the first search, because low moves to middle itself: with low 4 and
        // high 5, rounding down would give 4 again and never end.
        const qint64 middle = high - (high - low) / 2;
        if (shownAt(middle) == painted_)
            low = middle;
        else
            high = middle - 1;
    }
    paintedTo_ = high;
}

void TProgressBar::forgetPainted() {
    paintedFrom_ = 1;
    paintedTo_ = 0;
}

void TProgressBar::scheduleIfChanged() {
    if (!looksAsPainted())
        update();
}

void TProgressBar::repaintIfChanged() {
    if (!looksAsPainted())
        repaint();
}

void TProgressBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    groove_ = QPixmap();
    forgetPainted();
    update();
}

void TProgressBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::EnabledChange) {
        groove_ = QPixmap();
        // Unconditional, since the colours change while percentage and width stay the same.
        update();
    }
}

QSize TProgressBar::sizeHint() const {
    return {100, 20};
}

void TProgressBar::paintEvent(QPaintEvent*) {
    // Comes first: the range search and the announcement both read painted_.
    painted_ = shown();
    findPaintedRange();
    announceIfChanged();
    QPainter painter(this);

    // The frame and the empty track come from the desktop's style.
    const qreal ratio = devicePixelRatioF();
    // Compared in device pixels, so a move to a screen with another scale also redraws the track:
    // 200 x 20 at 1.5 needs 300 x 30.
    if (groove_.size() != size() * ratio) {
        groove_ = QPixmap(size() * ratio);
        groove_.setDevicePixelRatio(ratio);
        QPainter groovePainter(&groove_);
        QStyleOptionProgressBar option;
        option.initFrom(this);
        option.minimum = 0;
        option.maximum = 100;
        option.progress = 0;
        // A new pixmap's contents are undefined, and the style need not cover all of it.
        groovePainter.fillRect(rect(), palette().color(QPalette::Base));
        style()->drawControl(QStyle::CE_ProgressBarGroove, &option, &groovePainter, this);
    }
    painter.drawPixmap(0, 0, groove_);

    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const QRect filled(inner.left(), inner.top(), painted_.filledWidth, inner.height());
    painter.fillRect(filled, palette().color(QPalette::Highlight));

    const QString text = percentText();
    painter.setPen(palette().color(QPalette::WindowText));
    // The same text is drawn twice at the same place, each time clipped to one side of the
    // filling's edge, so a digit crossing the edge changes colour within itself.
    painter.setClipRect(inner.adjusted(painted_.filledWidth, 0, 0, 0));
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.setClipRect(filled);
    painter.drawText(inner, Qt::AlignCenter, text);
}
