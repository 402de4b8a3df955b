// A bevel drawn as one lowered line along its bottom edge: a shadow line
// with a highlight line under it, the classic separator above a dialog's
// buttons. Screen readers meet it as a separator.
#pragma once

#include <QWidget>

class TBevel : public QWidget {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
