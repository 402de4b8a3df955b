// A group box drawn flat: a single-line frame with the caption on it, so
// boxes nested in a themed group box stand apart from it.
#pragma once

#include <QGroupBox>

class TFlatGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TFlatGroupBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
