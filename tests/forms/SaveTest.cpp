// "保存结果" as a user meets it: the real save dialog driven by typing a name
// and pressing Save, the replace question, the error box, and the file that
// ends up on disk.
#include "FolderReads.h"
#include "MainFormFixture.h"
#include "ModalCloser.h"
#include "ScratchFiles.h"
#include "ScratchMount.h"
#include "controls/SpinEdit.h"
#include "controls/TextBox.h"
#include "system/CodePage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QLineEdit* NameBox(QWidget* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types `name` into the save dialog's name box and presses Save. A relative
// name is taken in the folder the dialog shows.
ModalCloser::Handler TypeNameAndSave(const QString& name) {
    return [name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        QLineEdit* nameBox = NameBox(dialog);
        QVERIFY(nameBox);
        nameBox->clear();
        nameBox->setText(name);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Save));
        QVERIFY(buttons->button(QDialogButtonBox::Save)->isEnabled());
        buttons->button(QDialogButtonBox::Save)->click();
    };
}

// Leaves the dialog untouched: the closer then cancels it.
ModalCloser::Handler Cancel() {
    return [](QWidget*) {};
}

ModalCloser::Handler Answer(QMessageBox::StandardButton button) {
    return [button](QWidget* modal) {
        auto* question = qobject_cast<QMessageBox*>(modal);
        QVERIFY(question);
        QVERIFY(question->button(button));
        question->button(button)->click();
    };
}

// The reason is the system's text, in Qt's words where its catalogue has them.
QString CannotCreate(const QString& path, const char* reason) {
    return QStringLiteral("Cannot create file \"%1\". %2.")
        .arg(QDir::toNativeSeparators(path), QCoreApplication::translate("QIODevice", reason));
}

// What one click on "保存结果" brought up, in order.
struct Showing {
    QList<SeenBox> seen;
    int unexpected = 0;
};

const QByteArray ThreeCommands("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n");

} // namespace

class SaveActionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogSettings();
    void savesBoxTextUnchanged_data();
    void savesBoxTextUnchanged();
    void savesAnEditedRun();
    void defaultExtension_data();
    void defaultExtension();
    void replaceQuestionNoReturnsToDialog();
    void replaceQuestionYesReplaces();
    void offersLastConfirmedName();
    void cancelWritesNothingAndKeepsName();
    void missingFolderInErrorBox();
    void unwritableFolderInErrorBox();
    void fullDiskKeepsOldFile();
    void dialogReadsNoFileToShowAFolder();

private:
    // Clicks "保存结果" as the user would, so errors take the real road to
    // the error box, and answers the boxes that come up in turn.
    Showing clickSave(const QList<ModalCloser::Handler>& answers) {
        ModalCloser closer;
        for (const auto& answer : answers)
            closer.expect(answer);
        form_->cxButton2->click();
        return {closer.seen(), closer.unexpected()};
    }
    QString inDir(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void SaveActionTest::initTestCase() {
    PrepareMainFormTests();
}

void SaveActionTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    form_ = std::make_unique<TMainForm>();
    form_->show();
}

void SaveActionTest::cleanup() {
    form_.reset();
    dir_.reset();
}

void SaveActionTest::dialogSettings() {
    QFileDialog* shown = nullptr;
    const Showing first = clickSave({[&](QWidget* modal) {
        shown = qobject_cast<QFileDialog*>(modal);
        QVERIFY(shown);
        QCOMPARE(shown->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(shown->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(shown->nameFilters(), QStringList{QStringLiteral("文本文件(*.txt)")});
        QCOMPARE(shown->selectedNameFilter(), QStringLiteral("文本文件(*.txt)"));
        QCOMPARE(shown->defaultSuffix(), QStringLiteral("txt"));
        QVERIFY(shown->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(!shown->testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(!shown->testOption(QFileDialog::ReadOnly));
        QVERIFY(shown->isSizeGripEnabled());
        QCOMPARE(NameBox(shown)->text(), QString());
    }});
    const Showing second = clickSave({Cancel()});

    QCOMPARE(first.seen.size(), 1);
    QCOMPARE(second.seen.size(), 1);
    QCOMPARE(first.unexpected + second.unexpected, 0);
    QVERIFY(shown);
    // One dialog for the window's lifetime, owned by it.
    QCOMPARE(form_->SaveDialog1, shown);
    QCOMPARE(second.seen[0].className, QStringLiteral("QFileDialog"));
    QCOMPARE(first.seen[0].owner, form_.get());
    QCOMPARE(second.seen[0].owner, form_.get());
}

// The file holds the box's text in the system's 8-bit code page: the box's
// bytes themselves where that is UTF-8 (Linux), code page 936 on a
// simplified-Chinese Windows, where a character the code page lacks is an
// error box and no file.
void SaveActionTest::savesBoxTextUnchanged_data() {
    QTest::addColumn<QByteArray>("boxBytes");
    QTest::addColumn<QByteArray>("on936"); // empty with `lacking` set: no file
    QTest::addColumn<QString>("lacking");
    QTest::newRow("three commands, CR LF each") << ThreeCommands << ThreeCommands << QString();
    QTest::newRow("empty box, 0-byte file") << QByteArray() << QByteArray() << QString();
    QTest::newRow("edited line, no line end at the end")
        << QByteArray("ping 1\r\nmy own line") << QByteArray("ping 1\r\nmy own line") << QString();
    QTest::newRow("Chinese text, no BOM") << QByteArray("echo \xe5\x91\xbd\xe4\xbb\xa4\r\n")
                                          << QByteArray("echo \xc3\xfc\xc1\xee\r\n") << QString();
    // UTF-8 holds every character; code page 936 has no emoji.
    QTest::newRow("beyond any ANSI code page")
        << QByteArray("echo \xf0\x9f\x98\x80\r\n") << QByteArray()
        << QStringLiteral("The text holds \"\U0001F600\" (U+1F600), which code page 936 has no "
                          "character for");
}

void SaveActionTest::savesBoxTextUnchanged() {
    QFETCH(QByteArray, boxBytes);
    QFETCH(QByteArray, on936);
    QFETCH(QString, lacking);
    const unsigned codePage = SystemCodePage();
    if (codePage != Utf8CodePage && codePage != 936)
        QSKIP("the cases are for a UTF-8 system and for code page 936");
    const bool utf8 = codePage == Utf8CodePage;
    form_->cxMemo2->setTextBytes(boxBytes.toStdString());
    const std::string before = form_->cxMemo2->textBytes();

    if (!utf8 && !lacking.isEmpty()) {
        const Showing shown = clickSave({TypeNameAndSave(inDir(QStringLiteral("result.txt"))), {}});
        QCOMPARE(shown.seen.size(), 2);
        QCOMPARE(shown.unexpected, 0);
        QCOMPARE(shown.seen[1].icon, QMessageBox::Critical);
        QVERIFY2(shown.seen[1].text.startsWith(lacking), qPrintable(shown.seen[1].text));
        QCOMPARE(Entries(dir_->path()), QStringList());
    } else {
        const Showing shown = clickSave({TypeNameAndSave(inDir(QStringLiteral("result.txt")))});
        QCOMPARE(shown.seen.size(), 1);
        QCOMPARE(shown.unexpected, 0);
        QCOMPARE(ReadAll(inDir(QStringLiteral("result.txt"))), utf8 ? boxBytes : on936);
        QCOMPARE(Entries(dir_->path()), QStringList{QStringLiteral("result.txt")});
    }
    QCOMPARE(form_->cxMemo2->textBytes(), before);
}

void SaveActionTest::savesAnEditedRun() {
    // What the user changed in a run's output, straight from the box.
    form_->cxMemo1->setTextBytes("ping 192.168.1.%d");
    form_->cxSpinEdit1->setValue(1);
    form_->cxSpinEdit100->setValue(3);
    form_->cxButton1->click();
    TTextBox* box = form_->cxMemo2;
    box->setFocus();
    QTest::keyClicks(box, "@");
    box->setCursorPosition(3, 0);
    QTest::keyClicks(box, "exit");

    const Showing shown = clickSave({TypeNameAndSave(inDir(QStringLiteral("result.txt")))});

    QCOMPARE(shown.unexpected, 0);
    QCOMPARE(ReadAll(inDir(QStringLiteral("result.txt"))),
             QByteArray("@ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\nexit"));
    QCOMPARE(box->textBytes(), ReadAll(inDir(QStringLiteral("result.txt"))).toStdString());
}

void SaveActionTest::defaultExtension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension gets .txt") << "commands"
                                            << "commands.txt";
    QTest::newRow(".txt stays") << "commands.txt"
                                << "commands.txt";
    QTest::newRow("another extension stays") << "commands.cmd"
                                             << "commands.cmd";
}

void SaveActionTest::defaultExtension() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    form_->cxMemo2->setTextBytes(ThreeCommands.toStdString());

    const Showing shown = clickSave({TypeNameAndSave(inDir(typed))});

    QCOMPARE(shown.unexpected, 0);
    QCOMPARE(Entries(dir_->path()), QStringList{saved});
    QCOMPARE(ReadAll(inDir(saved)), ThreeCommands);
}

void SaveActionTest::replaceQuestionNoReturnsToDialog() {
    const QString path = inDir(QStringLiteral("old.txt"));
    QVERIFY(WriteAll(path, "old\r\n"));
    form_->cxMemo2->setTextBytes(ThreeCommands.toStdString());

    bool dialogStillShown = false;
    const Showing shown = clickSave({[&](QWidget* modal) {
                                         TypeNameAndSave(path)(modal);
                                         dialogStillShown = modal->isVisible();
                                         // Left open, so the closer cancels it.
                                     },
                                     Answer(QMessageBox::No)});

    QCOMPARE(shown.seen.size(), 2);
    QCOMPARE(shown.unexpected, 0);
    QCOMPARE(shown.seen[1].className, QStringLiteral("QMessageBox"));
    QCOMPARE(shown.seen[1].owner, form_->SaveDialog1);
    QVERIFY(dialogStillShown);
    QCOMPARE(ReadAll(path), QByteArray("old\r\n"));
    QCOMPARE(Entries(dir_->path()), QStringList{QStringLiteral("old.txt")});
}

void SaveActionTest::replaceQuestionYesReplaces() {
    const QString path = inDir(QStringLiteral("old.txt"));
    QVERIFY(WriteAll(path, QByteArray(5000, 'o')));
    form_->cxMemo2->setTextBytes(ThreeCommands.toStdString());

    const Showing shown = clickSave({TypeNameAndSave(path), Answer(QMessageBox::Yes)});

    QCOMPARE(shown.seen.size(), 2);
    QCOMPARE(shown.unexpected, 0);
    QCOMPARE(ReadAll(path), ThreeCommands);
    QCOMPARE(Entries(dir_->path()), QStringList{QStringLiteral("old.txt")});
}

void SaveActionTest::offersLastConfirmedName() {
    const QString first = inDir(QStringLiteral("first.txt"));
    QString offeredName;
    QString offeredPath;

    const Showing saving = clickSave({TypeNameAndSave(first)});
    const Showing again = clickSave({[&](QWidget* modal) {
        offeredName = NameBox(modal)->text();
        offeredPath = qobject_cast<QFileDialog*>(modal)->selectedFiles().value(0);
    }});

    QCOMPARE(saving.unexpected + again.unexpected, 0);
    QCOMPARE(again.seen.size(), 1);
    QCOMPARE(offeredName, QStringLiteral("first.txt"));
    QCOMPARE(offeredPath, first);
}

// A name typed and then cancelled is not remembered: the next showing offers
// the last confirmed one, or nothing before the first save.
void SaveActionTest::cancelWritesNothingAndKeepsName() {
    form_->cxMemo2->setTextBytes(ThreeCommands.toStdString());
    QStringList offered;
    const auto typeAndCancel = [&](QWidget* modal) {
        offered << NameBox(modal)->text();
        NameBox(modal)->setText(QStringLiteral("cancelled.txt"));
    };

    int unexpected = clickSave({typeAndCancel}).unexpected;
    unexpected += clickSave({typeAndCancel}).unexpected;
    unexpected += clickSave({TypeNameAndSave(inDir(QStringLiteral("saved.txt")))}).unexpected;
    unexpected += clickSave({typeAndCancel}).unexpected;
    unexpected += clickSave({typeAndCancel}).unexpected;

    QCOMPARE(unexpected, 0);
    QCOMPARE(offered, (QStringList{QString(), QString(), QStringLiteral("saved.txt"),
                                   QStringLiteral("saved.txt")}));
    QCOMPARE(Entries(dir_->path()), QStringList{QStringLiteral("saved.txt")});
}

void SaveActionTest::missingFolderInErrorBox() {
    const QString path = inDir(QStringLiteral("no such folder/result.txt"));
    form_->cxMemo2->setTextBytes(ThreeCommands.toStdString());

    const Showing shown = clickSave({TypeNameAndSave(path), {}});

    QCOMPARE(shown.seen.size(), 2);
    QCOMPARE(shown.unexpected, 0);
    const SeenBox& error = shown.seen[1];
    // The reason is the system's own words: Qt's translation of errno's on
    // POSIX (UTF-8 there), Windows' own message in its language on Windows.
    if (SystemCodePage() == Utf8CodePage)
        QCOMPARE(error.text, CannotCreate(path, "No such file or directory"));
    else
        QVERIFY2(error.text.startsWith(CannotCreate(path, "").chopped(1)) &&
                     error.text.size() > CannotCreate(path, "").size(),
                 qPrintable(error.text));
    QCOMPARE(error.caption, QStringLiteral("Vemora"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.owner, nullptr);
    QCOMPARE(form_->cxMemo2->textBytes(), ThreeCommands.toStdString());
    QCOMPARE(Entries(dir_->path()), QStringList{});

    // The program carries on: the next save works.
    QCOMPARE(clickSave({TypeNameAndSave(inDir(QStringLiteral("result.txt")))}).unexpected, 0);
    QCOMPARE(ReadAll(inDir(QStringLiteral("result.txt"))), ThreeCommands);
}

void SaveActionTest::unwritableFolderInErrorBox() {
    ScratchMount mount;
    if (!mount.mounted())
        QSKIP(qPrintable(mount.reason()));
    QVERIFY(mount.makeReadOnly());
    const QString path = mount.filePath(QStringLiteral("result.txt"));
    form_->cxMemo2->setTextBytes(ThreeCommands.toStdString());

    const Showing shown = clickSave({TypeNameAndSave(path), {}});

    QCOMPARE(shown.seen.size(), 2);
    QCOMPARE(shown.unexpected, 0);
    QCOMPARE(shown.seen[1].text, CannotCreate(path, "Read-only file system"));
    QCOMPARE(shown.seen[1].icon, QMessageBox::Critical);
    QCOMPARE(Entries(mount.path()), QStringList{});
}

// For real: a 64 KiB file system, 1 MiB of commands, and the file they were
// to replace.
void SaveActionTest::fullDiskKeepsOldFile() {
    ScratchMount mount("64k");
    if (!mount.mounted())
        QSKIP(qPrintable(mount.reason()));
    const QString path = mount.filePath(QStringLiteral("commands.txt"));
    QVERIFY(WriteAll(path, ThreeCommands));
    QByteArray lots;
    while (lots.size() < (1 << 20))
        lots += "ping 192.168.100.200\r\n";
    form_->cxMemo2->setTextBytes(lots.toStdString());

    const Showing shown = clickSave({TypeNameAndSave(path), Answer(QMessageBox::Yes), {}});

    QCOMPARE(shown.seen.size(), 3);
    QCOMPARE(shown.unexpected, 0);
    const SeenBox& error = shown.seen[2];
    QCOMPARE(error.text, QStringLiteral("Stream write error."));
    QCOMPARE(error.caption, QStringLiteral("Vemora"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.owner, nullptr);
    QCOMPARE(ReadAll(path), ThreeCommands);
    QCOMPARE(Entries(mount.path()), QStringList{QStringLiteral("commands.txt")});
    QCOMPARE(form_->cxMemo2->textBytes(), lots.toStdString());
}

// Qt's own icons read a file's first bytes to tell its kind, which in /proc
// (kmsg) or on a FIFO waits for ever, and the window with it. A FIFO no one
// writes stands for them: a dialog that reads it would never finish.
void SaveActionTest::dialogReadsNoFileToShowAFolder() {
    const QString folder = inDir(QStringLiteral("listed"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteAll(QDir(folder).filePath(QStringLiteral("commands.txt")), ThreeCommands));
    QVERIFY(WriteAll(QDir(folder).filePath(QStringLiteral("run")), "#!/bin/sh\necho\n"));
    int listed = 0;
    Showing shown;
    // Named to match the dialog's filter, so it is listed as well as looked at.
    const TFolderReads reads = WatchFolderReads(folder, QStringLiteral("kmsg.txt"), [&] {
        shown = clickSave({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->setDirectory(folder);
            auto* model = dialog->findChild<QFileSystemModel*>();
            QVERIFY(model);
            const QModelIndex parent = model->index(folder);
            QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(parent), 1, 10000);
            // Every icon and kind, as the list asks when it paints, and the
            // time the dialog's thread takes to find them.
            for (int row = 0; row < model->rowCount(parent); ++row) {
                model->data(model->index(row, 0, parent), Qt::DecorationRole);
                model->data(model->index(row, 2, parent), Qt::DisplayRole);
            }
            QTest::qWait(1000);
            listed = model->rowCount(parent);
        }});
    });
    if (!reads.reason.isEmpty())
        QSKIP(qPrintable(reads.reason));

    QCOMPARE(shown.unexpected, 0);
    // commands.txt: "run" is filtered out, and a FIFO is not a file to
    // save to, but the dialog's thread looks at every entry.
    QCOMPARE(listed, 1);
    QVERIFY2(!reads.waitedOnFifo, "the dialog waited to read a FIFO");
    QVERIFY2(reads.opened.isEmpty(),
             qPrintable(QStringLiteral("opened: ") + reads.opened.join(u", ")));
}

VEMORA_GUI_TEST_MAIN(SaveActionTest)
#include "SaveTest.moc"
