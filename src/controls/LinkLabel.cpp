/*
 * Turns a left press and release within the label into clicked(), and offers screen readers a link
 * whose press action emits the same signal, so a slot serves both ways.
 */
#include "controls/LinkLabel.h"

#include "controls/Accessible.h"

#include <QMouseEvent>

namespace {

class TAccessibleLinkLabel : public QAccessibleWidget {
public:
    explicit TAccessibleLinkLabel(TLinkLabel* label)
        : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        // Where the base class finds no name, the label's own text is read instead.
        if (kind == QAccessible::Name && text.isEmpty())
            text = label()->text();
        return text;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            emit label()->clicked();
    }

private:
    TLinkLabel* label() const { return static_cast<TLinkLabel*>(object()); }
};

} // namespace

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
    InstallAccessible<TLinkLabel, TAccessibleLinkLabel>();
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    QLabel::mousePressEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the label and let go elsewhere is no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Reset on a left release outside the label too, so a dragged-off press can't count towards a
    // later release; `click` has already been worked out from it.
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted last, so a slot runs after the press is cleared and the base class has handled the
    // release.
    if (click)
        emit clicked();
}
