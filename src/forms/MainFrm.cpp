#include "forms/MainFrm.h"

#include "ui_MainFrm.h"

#include "controls/Accessible.h"
#include "controls/MessageBoxes.h"
#include "forms/AboutFrm.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TMainForm>()) {
    // To Qt's accessibility a plain widget is a pane even when it is a
    // window; a screen reader announces the main window by the window role.
    InstallAccessible<TMainForm, TAccessibleWithRole<QAccessible::Window>>();
    ui->setupUi(this);
    BindControls();
    NameControls();

    // The layout is in pixels, so the font is too: height 12 px whatever the
    // screen's dots per inch.
    QFont windowFont = font();
    windowFont.setPixelSize(12);
    setFont(windowFont);
    // Captions size themselves, as a form's labels do, so a substitute face a
    // little wider than the one the layout was drawn with still shows them
    // whole.
    for (QLabel* label : findChildren<QLabel*>())
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    ConnectHandlers();
    ConnectParameterPanel();
}

TMainForm::~TMainForm() = default;

void TMainForm::BindControls() {
    cxGroupBox1 = ui->cxGroupBox1;
    Label1 = ui->Label1;
    cxMemo1 = ui->cxMemo1;
    cxGroupBox2 = ui->cxGroupBox2;
    cxGroupBox3 = ui->cxGroupBox3;
    cxGroupBox4 = ui->cxGroupBox4;
    cxGroupBox5 = ui->cxGroupBox5;
    cxGroupBox6 = ui->cxGroupBox6;
    cxGroupBox7 = ui->cxGroupBox7;
    Label2 = ui->Label2;
    Label10 = ui->Label10;
    Label19 = ui->Label19;
    Label20 = ui->Label20;
    Label21 = ui->Label21;
    Label22 = ui->Label22;
    Label23 = ui->Label23;
    Label24 = ui->Label24;
    Label25 = ui->Label25;
    Label26 = ui->Label26;
    cxSpinEdit1 = ui->cxSpinEdit1;
    cxSpinEdit2 = ui->cxSpinEdit2;
    cxSpinEdit3 = ui->cxSpinEdit3;
    cxSpinEdit4 = ui->cxSpinEdit4;
    cxSpinEdit5 = ui->cxSpinEdit5;
    cxSpinEdit11 = ui->cxSpinEdit11;
    cxSpinEdit12 = ui->cxSpinEdit12;
    cxSpinEdit13 = ui->cxSpinEdit13;
    cxSpinEdit14 = ui->cxSpinEdit14;
    cxSpinEdit15 = ui->cxSpinEdit15;
    cxSpinEdit21 = ui->cxSpinEdit21;
    cxSpinEdit22 = ui->cxSpinEdit22;
    cxSpinEdit23 = ui->cxSpinEdit23;
    cxSpinEdit24 = ui->cxSpinEdit24;
    cxSpinEdit25 = ui->cxSpinEdit25;
    cxSpinEdit31 = ui->cxSpinEdit31;
    cxSpinEdit32 = ui->cxSpinEdit32;
    cxSpinEdit33 = ui->cxSpinEdit33;
    cxSpinEdit34 = ui->cxSpinEdit34;
    cxSpinEdit35 = ui->cxSpinEdit35;
    cxCheckBox1 = ui->cxCheckBox1;
    cxCheckBox2 = ui->cxCheckBox2;
    cxCheckBox3 = ui->cxCheckBox3;
    cxCheckBox4 = ui->cxCheckBox4;
    cxCheckBox5 = ui->cxCheckBox5;
    cxCheckBox11 = ui->cxCheckBox11;
    cxCheckBox12 = ui->cxCheckBox12;
    cxCheckBox13 = ui->cxCheckBox13;
    cxCheckBox14 = ui->cxCheckBox14;
    cxCheckBox15 = ui->cxCheckBox15;
    cxGroupBox8 = ui->cxGroupBox8;
    Label18 = ui->Label18;
    cxSpinEdit100 = ui->cxSpinEdit100;
    cxMemo2 = ui->cxMemo2;
    cxProgressBar1 = ui->cxProgressBar1;
    cxButton1 = ui->cxButton1;
    cxButton2 = ui->cxButton2;
    cxButton3 = ui->cxButton3;
    cxButton4 = ui->cxButton4;
}

void TMainForm::ConnectHandlers() {
    const auto guarded = [this](void (TMainForm::*handler)()) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(cxButton1, &QPushButton::clicked, this, guarded(&TMainForm::cxButton1Click));
    connect(cxButton2, &QPushButton::clicked, this, guarded(&TMainForm::cxButton2Click));
    connect(cxButton3, &QPushButton::clicked, this, guarded(&TMainForm::cxButton3Click));
    connect(cxButton4, &QPushButton::clicked, this, guarded(&TMainForm::cxButton4Click));
}

void TMainForm::cxButton4Click() {
    close();
}

void TMainForm::cxButton3Click() {
    AboutForm = new TAboutForm;
    // Every showing starts from a fresh dialog, and none outlives it, even
    // when showing it fails.
    const auto release = qScopeGuard([] {
        delete AboutForm;
        AboutForm = nullptr;
    });
    AboutForm->exec();
}
