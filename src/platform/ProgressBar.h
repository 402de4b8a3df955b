// The progress bar: a range from 0 to a maximum, and the filling shown as
// "N %" centred over the bar, drawn inverted where it lies on the filled part.
// Moving it is O(1) and paints only when what it shows has changed, so a
// caller may move it after every one of millions of steps.
#pragma once

#include <QWidget>

class TProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent = nullptr);

    qint64 max() const { return max_; }
    qint64 position() const { return position_; }

    // Taken only when it differs from the current maximum and is greater
    // than the minimum (0); the position is clamped into the new range.
    void setMax(qint64 max);
    // Clamped into 0 ... max.
    void setPosition(qint64 position);
    // Back to 0; the maximum stays.
    void clear() { setPosition(0); }

    // The position's share of the range in whole percent, halves to even.
    int percent() const;
    QString percentText() const;

    // Paints at once (without the event loop) when the percentage or the
    // filled width has changed since the last paint.
    void repaintIfChanged();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TShown {
        int percent = -1;
        int filledWidth = -1;
        bool operator==(const TShown&) const = default;
    };
    TShown shown() const;
    int filledWidth() const;
    void scheduleIfChanged();

    static constexpr qint64 Minimum = 0;
    qint64 max_ = 100;
    qint64 position_ = 0;
    TShown painted_;
};
