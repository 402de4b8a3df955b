#include "controls/DepthLabel.h"

#include <QPainter>
#include <QPalette>
#include <QStyle>

namespace {

// A colour the given share of the way from `from` to `to`; share is n / d.
QColor Blend(const QColor& from, const QColor& to, int n, int d) {
    auto mix = [n, d](int a, int b) { return a + qRound(double(b - a) * n / d); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// How far the layers reach beyond the text at the base point.
int Reach(int depth) {
    return depth > 0 ? depth + 2 : 2;
}

} // namespace

QList<TDepthLayer> DepthLayers(const QPalette& palette, int depth) {
    const QColor background = palette.color(QPalette::Active, QPalette::Window);
    const QColor grey = palette.color(QPalette::Disabled, QPalette::WindowText);

    QList<TDepthLayer> layers;
    for (int step = 1; step <= depth; ++step) {
        const int out = depth + 3 - step;
        layers.append({QPoint(out, out), Blend(background, grey, step, depth)});
    }
    layers.append({QPoint(0, 0), palette.color(QPalette::Active, QPalette::Dark)});
    layers.append({QPoint(2, 2), palette.color(QPalette::Active, QPalette::Light)});
    layers.append({QPoint(1, 1), palette.color(QPalette::Active, QPalette::WindowText)});
    return layers;
}

TDepthLabel::TDepthLabel(QWidget* parent) : QLabel(parent) {}

void TDepthLabel::setDepth(int depth) {
    depth_ = qMax(0, depth);
    updateGeometry();
    update();
}

QSize TDepthLabel::sizeHint() const {
    const int reach = Reach(depth_);
    return QLabel::sizeHint() + QSize(reach, reach);
}

QSize TDepthLabel::minimumSizeHint() const {
    const int reach = Reach(depth_);
    return QLabel::minimumSizeHint() + QSize(reach, reach);
}

void TDepthLabel::paintEvent(QPaintEvent*) {
    // The text box leaves room for the farthest copy, so an aligned text
    // keeps its whole trail inside the label.
    const int reach = Reach(depth_);
    const QRect box = contentsRect().adjusted(0, 0, -reach, -reach);
    const Qt::Alignment align =
        QStyle::visualAlignment(layoutDirection(), alignment()) & ~Qt::TextWordWrap;

    QPainter painter(this);
    painter.setFont(font());
    for (const TDepthLayer& layer : DepthLayers(palette(), depth_)) {
        painter.setPen(layer.colour);
        painter.drawText(box.translated(layer.offset), int(align), text());
    }
}
