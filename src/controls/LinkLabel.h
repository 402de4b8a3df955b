// A label that acts as a link: a hand cursor over it, and a click (press and
// release of the left button inside it) reported as a signal. Screen readers
// meet it as a link named by its text, whose press action is the click.
#pragma once

#include <QLabel>

class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};
