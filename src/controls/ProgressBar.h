// The progress bar: a range from 0 to a maximum, and the filling shown as
// "N %" centred over the bar, drawn inverted where it lies on the filled part.
// Moving it is O(1) and paints only when what it shows has changed, so a
// caller may move it after every one of millions of steps. Screen readers
// meet it as a progress bar whose value is the percentage it shows.
#pragma once

#include <QPixmap>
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
    void changeEvent(QEvent* event) override;

private:
    struct TShown {
        int percent = -1;
        int filledWidth = -1;
        bool operator==(const TShown&) const = default;
    };
    TShown shown() const;
    TShown shownAt(qint64 position) const;
    int filledWidth(qint64 position) const;
    bool looksAsPainted() const;
    void findPaintedRange();
    void forgetPainted();
    void scheduleIfChanged();
    // Tells a listening screen reader of a new percentage as it is painted,
    // which is once per percentage however often the position moves.
    void announceIfChanged();

    static constexpr qint64 Minimum = 0;
    qint64 max_ = 100;
    qint64 position_ = 0;
    TShown painted_;
    // The positions that look exactly as the last paint did, so that a move
    // within them costs two comparisons; empty when unknown.
    qint64 paintedFrom_ = 1;
    qint64 paintedTo_ = 0;
    // The desktop style's empty track at the bar's size: drawing it anew for
    // each of a run's hundreds of paints would cost more than the run.
    QPixmap groove_;
    int announcedPercent_ = 0;
};
