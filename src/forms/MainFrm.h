// The main window: the template box, five parameter boxes and the generate
// panel.
//
// The road of one request: a click on "生成命令" runs cxButton1Click, which
// reads the fields (controls/SpinEdit.h holds their 64-bit values) into a
// request, has expand/Check.h check and narrow it, and hands it to
// expand/Expand.h's ExpandBatch; each command it builds goes into cxMemo2
// (controls/TextBox.h) and moves cxProgressBar1 (controls/ProgressBar.h).
// A refusal comes back as a value and becomes a message box here
// (controls/MessageBoxes.h); an error raised on the way ends the handler in
// the error box, through RunGuarded.
#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class TFlatGroupBox;
class TProgressBar;
class TSpinEdit;
class TTextBox;

namespace Ui {
class TMainForm;
}

class TMainForm : public QWidget {
    Q_OBJECT
    std::unique_ptr<Ui::TMainForm> ui;

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The command template box.
    QGroupBox* cxGroupBox1;
    QLabel* Label1;
    TTextBox* cxMemo1;

    // The parameter settings box and its five parameter boxes.
    QGroupBox* cxGroupBox2;
    TFlatGroupBox *cxGroupBox3, *cxGroupBox4, *cxGroupBox5, *cxGroupBox6, *cxGroupBox7;
    QLabel *Label2, *Label10, *Label19, *Label20, *Label21, *Label22, *Label23, *Label24, *Label25,
        *Label26;
    // Bases, steps, repeat counts and cycle counts of parameters 1 to 5.
    TSpinEdit *cxSpinEdit1, *cxSpinEdit2, *cxSpinEdit3, *cxSpinEdit4, *cxSpinEdit5;
    TSpinEdit *cxSpinEdit11, *cxSpinEdit12, *cxSpinEdit13, *cxSpinEdit14, *cxSpinEdit15;
    TSpinEdit *cxSpinEdit21, *cxSpinEdit22, *cxSpinEdit23, *cxSpinEdit24, *cxSpinEdit25;
    TSpinEdit *cxSpinEdit31, *cxSpinEdit32, *cxSpinEdit33, *cxSpinEdit34, *cxSpinEdit35;
    // Repeat options, then cycle options, of parameters 1 to 5.
    QCheckBox *cxCheckBox1, *cxCheckBox2, *cxCheckBox3, *cxCheckBox4, *cxCheckBox5;
    QCheckBox *cxCheckBox11, *cxCheckBox12, *cxCheckBox13, *cxCheckBox14, *cxCheckBox15;

    // The command generation box.
    QGroupBox* cxGroupBox8;
    QLabel* Label18;
    TSpinEdit* cxSpinEdit100;
    TTextBox* cxMemo2;
    TProgressBar* cxProgressBar1;
    QPushButton *cxButton1, *cxButton2, *cxButton3, *cxButton4;
    // The save dialog of "保存结果", one for the window's lifetime, made on
    // first use (MainFrmSave.cpp).
    QFileDialog* SaveDialog1 = nullptr;

    // "生成命令": fills cxMemo2 with the commands of the request the window holds.
    void cxButton1Click();
    // "保存结果": writes cxMemo2 to a file the user picks.
    void cxButton2Click();
    // "关于": shows a fresh About dialog and destroys it when it closes.
    void cxButton3Click();
    // "退出": closes the window, which ends the program.
    void cxButton4Click();

    // Repeat option k flips the cycle option and the repeat count of k;
    // cycle option k flips the repeat option and the cycle count of k.
    void cxCheckBox1Click();
    void cxCheckBox2Click();
    void cxCheckBox3Click();
    void cxCheckBox4Click();
    void cxCheckBox5Click();
    void cxCheckBox11Click();
    void cxCheckBox12Click();
    void cxCheckBox13Click();
    void cxCheckBox14Click();
    void cxCheckBox15Click();

    // Base, step and command count fields: a sign only into an empty field.
    void cxSpinEdit1KeyPress(TSpinEdit* sender, QChar& key);
    void cxSpinEdit2KeyPress(TSpinEdit* sender, QChar& key);
    void cxSpinEdit3KeyPress(TSpinEdit* sender, QChar& key);
    void cxSpinEdit4KeyPress(TSpinEdit* sender, QChar& key);
    void cxSpinEdit5KeyPress(TSpinEdit* sender, QChar& key);
    void cxSpinEdit11KeyPress(TSpinEdit* sender, QChar& key);
    void cxSpinEdit12KeyPress(TSpinEdit* sender, QChar& key);
    void cxSpinEdit13KeyPress(TSpinEdit* sender, QChar& key);
    void cxSpinEdit14KeyPress(TSpinEdit* sender, QChar& key);
    void cxSpinEdit15KeyPress(TSpinEdit* sender, QChar& key);
    void cxSpinEdit100KeyPress(TSpinEdit* sender, QChar& key);
    // All ten repeat and cycle count fields: never a sign.
    void cxSpinEdit21KeyPress(TSpinEdit* sender, QChar& key);

private:
    // The last file name confirmed in SaveDialog1; the next showing offers it.
    QString SaveDialog1FileName;
    void BindControls();
    // Accessible names of their own for the controls whose captions repeat.
    void NameControls();
    void ConnectHandlers();
    void ConnectParameterPanel();
};

// The program's one main window, alive from start-up to exit.
extern TMainForm* MainForm;
