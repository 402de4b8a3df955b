// The texts Qt draws itself, seen on a system whose language is English
// (CTest runs this with LANG=C.UTF-8; under Wine it is the Chinese system of
// scripts/wine-run, as on the users' Windows): the save dialog, its replace
// question, the message box, the error box and the context menus are in
// Chinese all the same, and so are the save dialog's file sizes, kinds and
// dates.
#include "MainFormFixture.h"
#include "ModalCloser.h"
#include "ScratchFiles.h"

#include "controls/QtTranslations.h"
#include "controls/SpinEdit.h"
#include "controls/TextBox.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

namespace {

// A button's or label's text as read: without its access key, which Qt's
// catalogue writes as "(&Y)" after the Chinese word, the way Chinese
// systems show it.
QString WithoutAccessKey(QString text) {
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|&(?=.)"));
    return text.remove(accessKey);
}

// The words of Latin letters in `texts`, other than `allowed`.
QStringList EnglishWords(const QStringList& texts, const QStringList& allowed = {}) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    for (const QString& text : texts)
        for (const auto& match : word.globalMatch(WithoutAccessKey(text)))
            if (!allowed.contains(match.captured()))
                found << QStringLiteral("%1 (in \"%2\")").arg(match.captured(), text);
    return found;
}

// What a box shows of its own: its title, the labels and buttons on it with
// their tips, and the column headings of its lists. Not the file names, the
// paths, the filter or a message text the caller passes as `ownText`.
QStringList ShownTexts(QWidget* box, const QString& ownText = {}) {
    QStringList texts{box->windowTitle()};
    for (auto* label : box->findChildren<QLabel*>())
        if (label->isVisibleTo(box) && label->text() != ownText)
            texts << label->text() << label->toolTip();
    for (auto* button : box->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(box))
            texts << button->text() << button->toolTip();
    for (auto* header : box->findChildren<QHeaderView*>())
        if (header->isVisibleTo(box) && header->model())
            for (int section = 0; section < header->count(); ++section)
                if (!header->isSectionHidden(section))
                    texts << header->model()->headerData(section, header->orientation()).toString();
    texts.removeAll(QString());
    return texts;
}

QStringList ButtonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << WithoutAccessKey(button->text());
    return texts;
}

// Opens `target`'s context menu with a right click and reads its entries.
// Some menus run their own loop (the spin edit's), others just pop up (the
// text box's); both are read and closed from the event loop.
QStringList ContextMenuEntries(QWidget* target) {
    QStringList entries;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << action->text().section(u'\t', 0, 0); // without the shortcut
        menu->close();
    });
    poll.start();
    const QPoint inside(10, 10);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, target->mapToGlobal(inside));
    QApplication::sendEvent(target, &click);
    if (!QTest::qWaitFor([&] { return !entries.isEmpty(); }, 2000))
        qWarning("no context menu appeared");
    return entries;
}

} // namespace

class TestQtTexts : public QObject {
    Q_OBJECT
    std::unique_ptr<TMainForm> form;

private slots:
    void initTestCase();
    void init() { form = ShowMainForm(); }
    void cleanup() { form.reset(); }

    void saveDialogIsChinese();
    void replaceQuestionIsChinese();
    void messageBoxIsChinese();
    void errorBoxIsChineseButItsText();
    void contextMenusAreChinese_data();
    void contextMenusAreChinese();
};

void TestQtTexts::initTestCase() {
    // The point of the test: the system itself would have Qt speak English
    // (on Linux), and start-up leaves the environment saying so.
    QCOMPARE(qgetenv("LC_ALL"), QByteArray(VEMORA_SYSTEM_LC_ALL));
    QCOMPARE(QLocale::system().name(), QStringLiteral("zh_CN"));
    PrepareMainFormTests();
}

void TestQtTexts::saveDialogIsChinese() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("commands.txt")), "ping 192.168.1.1\r\n"));

    QStringList texts;
    QStringList buttons;
    QStringList fileColumns;
    bool cutOff = false;
    ModalCloser closer;
    closer.expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialog->setDirectory(dir.path());
        // The folder is read in the background; its one file then shows its
        // size, kind and date beside the name.
        auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(files && files->isVisibleTo(dialog));
        QVERIFY(QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) == 1; }));
        for (int column = 1; column < files->model()->columnCount(files->rootIndex()); ++column)
            if (!files->isColumnHidden(column))
                fileColumns
                    << files->model()->index(0, column, files->rootIndex()).data().toString();
        // Wider in Chinese than in English, and shown whole all the same.
        for (int column : {2, 3})
            cutOff |= files->fontMetrics().horizontalAdvance(fileColumns.value(column - 1)) >
                      files->header()->sectionSize(column);
        cutOff |= files->header()->length() > files->viewport()->width();
        texts = ShownTexts(dialog);
        auto* box = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(box);
        for (QAbstractButton* button : box->buttons())
            buttons << WithoutAccessKey(button->text());
    });
    form->cxButton2->click();

    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen()[0].caption, QStringLiteral("另存为"));
    QCOMPARE(buttons, (QStringList{QStringLiteral("保存"), QStringLiteral("取消")}));
    QVERIFY2(EnglishWords(texts).isEmpty(), qPrintable(EnglishWords(texts).join(u'\n')));
    QCOMPARE(fileColumns.size(), 3);
    QVERIFY2(!cutOff, qPrintable(fileColumns.join(u' ')));
    QVERIFY2(EnglishWords(fileColumns).isEmpty(),
             qPrintable(EnglishWords(fileColumns).join(u'\n')));
}

void TestQtTexts::replaceQuestionIsChinese() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("old.txt"));
    QVERIFY(WriteAll(existing, QByteArray()));

    QStringList texts;
    QStringList buttons;
    ModalCloser closer;
    closer.expect([&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(existing);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        // Left open after "否"; the closer cancels it.
    });
    closer.expect([&](QWidget* modal) {
        auto* question = qobject_cast<QMessageBox*>(modal);
        QVERIFY(question);
        texts = ShownTexts(question);
        buttons = ButtonTexts(question);
        question->button(QMessageBox::No)->click();
    });
    form->cxButton2->click();

    QCOMPARE(closer.seen().size(), 2);
    QCOMPARE(closer.unexpected(), 0);
    QVERIFY(closer.seen()[1].text.contains(QStringLiteral("已存在")));
    QCOMPARE(buttons, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    // The file's name is in the question and may be anything.
    texts.replaceInStrings(QStringLiteral("old.txt"), QString());
    QVERIFY2(EnglishWords(texts).isEmpty(), qPrintable(EnglishWords(texts).join(u'\n')));
}

void TestQtTexts::messageBoxIsChinese() {
    QStringList texts;
    QStringList buttons;
    ModalCloser closer;
    closer.expect([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        texts = ShownTexts(box);
        buttons = ButtonTexts(box);
    });
    form->cxButton1->click(); // an empty template is refused

    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(buttons, QStringList{QStringLiteral("确定")});
    QVERIFY2(EnglishWords(texts).isEmpty(), qPrintable(EnglishWords(texts).join(u'\n')));
}

void TestQtTexts::errorBoxIsChineseButItsText() {
    form->cxMemo1->setTextBytes("ping 192.168.1.%d");
    form->cxSpinEdit1->setValue(3000000000);
    QStringList texts;
    QStringList buttons;
    ModalCloser closer;
    closer.expect([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        texts = ShownTexts(box, box->text());
        buttons = ButtonTexts(box);
    });
    form->cxButton1->click(); // the base does not fit in 32 bits

    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen()[0].icon, QMessageBox::Critical);
    QVERIFY(closer.seen()[0].text.startsWith(QStringLiteral("Overflow")));
    QCOMPARE(buttons, QStringList{QStringLiteral("确定")});
    // The caption is the program's name.
    const QStringList english = EnglishWords(texts, {QStringLiteral("Vemora")});
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
}

void TestQtTexts::contextMenusAreChinese_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("entries");
    const QStringList textBox{QStringLiteral("撤消(&U)"), QStringLiteral("重做(&R)"),
                              QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"),
                              QStringLiteral("粘贴(&P)"), QStringLiteral("删除"),
                              QStringLiteral("全选")};
    QTest::newRow("output box") << "cxMemo2" << textBox;
    QTest::newRow("template box") << "cxMemo1" << textBox;
    QTest::newRow("spin edit") << "cxSpinEdit1"
                               << QStringList{
                                      QStringLiteral("撤消(&U)"), QStringLiteral("重做(&R)"),
                                      QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"),
                                      QStringLiteral("粘贴(&P)"), QStringLiteral("删除"),
                                      QStringLiteral("全选(&S)"), QStringLiteral("升高(&S)"),
                                      QStringLiteral("降低(&D)")};
}

void TestQtTexts::contextMenusAreChinese() {
    QFETCH(QString, control);
    QFETCH(QStringList, entries);
    auto* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget);
    // A text box takes its mouse events on its viewport.
    if (auto* box = qobject_cast<TTextBox*>(widget))
        widget = box->viewport();
    widget->setFocus();

    const QStringList shown = ContextMenuEntries(widget);

    QCOMPARE(shown, entries);
}

VEMORA_GUI_TEST_MAIN_PREPARED(TestQtTexts, UseChineseLocale)
#include "QtTextsTest.moc"
