// A label whose text stands out of the surface: fading copies trail down and
// to the right behind it, and a shadow and a highlight edge give it a lowered
// rim, the way the About dialog shows the product's name.
#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPoint>

class QPalette;

// One pass of the text: where it is drawn relative to the base point, and in
// which colour. Passes are painted in list order, later ones on top.
struct TDepthLayer {
    QPoint offset;
    QColor colour;

    friend bool operator==(const TDepthLayer&, const TDepthLayer&) = default;
};

// The passes for a text of the given depth against the palette: `depth`
// copies from depth + 2 pixels out to 3 pixels out, fading from near the
// window colour (farthest) to the disabled-text grey (nearest); then the dark
// shadow at the base point, the light highlight at +2,+2, and the text in its
// own colour at +1,+1.
QList<TDepthLayer> DepthLayers(const QPalette& palette, int depth);

class TDepthLabel : public QLabel {
    Q_OBJECT
public:
    explicit TDepthLabel(QWidget* parent = nullptr);

    int depth() const { return depth_; }
    void setDepth(int depth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int depth_ = 8;
};
