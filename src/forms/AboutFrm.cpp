#include "forms/AboutFrm.h"

#include "controls/Bevel.h"
#include "controls/DepthLabel.h"
#include "controls/LinkLabel.h"
#include "controls/Shell.h"
#include "forms/AboutSettings.h"
#include "ui_AboutFrm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

TAboutForm* AboutForm = nullptr;

namespace {

QFont Face(const QString& family, int pixelSize, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TAboutForm::TAboutForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TAboutForm>()) {
    ui->setupUi(this);
    Image1 = ui->Image1;
    cxLabel1 = ui->cxLabel1;
    cxLabel2 = ui->cxLabel2;
    cxLabel3 = ui->cxLabel3;
    cxLabel4 = ui->cxLabel4;
    cxLabel5 = ui->cxLabel5;
    cxLabel6 = ui->cxLabel6;
    cxLabel7 = ui->cxLabel7;
    Bevel1 = ui->Bevel1;
    cxButton1 = ui->cxButton1;

    // The layout is in pixels for 96 dpi, so the fonts are sized in pixels
    // too; the faces are the Windows ones, mapped to installed faces by
    // InstallFontSubstitutions().
    setFont(Face(QStringLiteral("宋体"), 12));
    cxLabel1->setFont(Face(QStringLiteral("Comic Sans MS"), 19));
    cxLabel2->setFont(Face(QStringLiteral("华文中宋"), 25, true));
    cxLabel3->setFont(Face(QStringLiteral("Comic Sans MS"), 15, true));
    cxLabel5->setFont(Face(QStringLiteral("MS Sans Serif"), 11));
    cxLabel6->setFont(Face(QStringLiteral("MS Sans Serif"), 11));
    QPalette link = cxLabel6->palette();
    link.setColor(QPalette::WindowText, Qt::blue);
    cxLabel6->setPalette(link);

    cxLabel4->setText(AboutSettings::Copyright.toString());
    cxLabel7->setText(AboutSettings::Author.toString());
    cxLabel6->setText(AboutSettings::WebAddress.toString());
    // A label is as wide as the layout has it, or as its text where the
    // face standing in for a Windows one is wider (as under Wine): never cut.
    for (QLabel* label :
         std::initializer_list<QLabel*>{cxLabel1, cxLabel3, cxLabel4, cxLabel5, cxLabel6, cxLabel7})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

    setFixedSize(351, 249);
    CentreOnScreen(owner);

    connect(cxButton1, &QPushButton::clicked, this, &TAboutForm::cxButton1Click);
    connect(cxLabel6, &TLinkLabel::clicked, this, &TAboutForm::cxLabel6Click);
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::cxButton1Click() {
    close();
}

void TAboutForm::cxLabel6Click() {
    OpenWebAddress(cxLabel6->text(), this);
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    // "确定" is no cancel button, so Esc does not close the dialog; only the
    // button and the title bar's close button do.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TAboutForm::CentreOnScreen(const QWidget* owner) {
    // The dialog centres on the screen, not over its owner. Its own frame is
    // unknown until it is first shown; a shown owner wears the same
    // decorations, so its frame stands in.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QSize frame(0, 0);
    if (owner && owner->isVisible())
        frame = owner->frameGeometry().size() - owner->size();
    const QSize outer = size() + frame;
    const QRect area = screen->availableGeometry();
    const QPoint outerTopLeft(area.x() + (area.width() - outer.width()) / 2,
                              area.y() + (area.height() - outer.height()) / 2);
    move(outerTopLeft);
}
