// The About dialog: the product's name and version, its maker, and a link
// that opens the maker's web address. The main window builds a fresh one for
// each showing and destroys it afterwards, so every showing starts from the
// definition in AboutFrm.ui and the settings in AboutSettings.h.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class TBevel;
class TDepthLabel;
class TLinkLabel;

namespace Ui {
class TAboutForm;
}

class TAboutForm : public QDialog {
    Q_OBJECT
    std::unique_ptr<Ui::TAboutForm> ui;

public:
    explicit TAboutForm(QWidget* owner = nullptr);
    ~TAboutForm() override;

    QLabel* Image1;
    QLabel* cxLabel1;
    TDepthLabel* cxLabel2;
    QLabel* cxLabel3;
    QLabel* cxLabel4;
    QLabel* cxLabel5;
    TLinkLabel* cxLabel6;
    QLabel* cxLabel7;
    TBevel* Bevel1;
    QPushButton* cxButton1;

    // "确定": closes the dialog as the title bar's close button does.
    void cxButton1Click();
    // The link: opens the address it shows; the dialog stays open.
    void cxLabel6Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CentreOnScreen(const QWidget* owner);
};

// The dialog while it is shown; null otherwise.
extern TAboutForm* AboutForm;
