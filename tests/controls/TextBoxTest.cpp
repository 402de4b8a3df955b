// The text box: plain look, CR LF line ends whatever comes in, the byte
// interface the engine uses, and the box's own ways of copying, selecting
// and reporting edits that keep a large text cheap to work with.
#include "controls/TextBox.h"
#include "FailingAllocator.h"
#include "ModalCloser.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestTextBox : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    TTextBox* box = nullptr;
    TTextBox* next = nullptr;

private slots:
    void init();
    void looksLikeAPlainTextBox();
    void typedLineBreaksAreCrLf();
    void pastedLineBreaksBecomeCrLf_data();
    void pastedLineBreaksBecomeCrLf();
    void bytesRoundTrip();
    void appendsAtTheEnd();
    void undoesTyping();
    void keepsNoStyleBytes();
    void clearingIsNotAnUndoStep();
    void programEditsAreNotUndoSteps();
    void programEditsReportOneChange();
    void reservingKeepsTheText();
    void failedAppendLeavesAnEmptyWorkingBox();
    void tabMovesToTheNextControl();
    void followsTheSurroundingFont();
    void editsAfterAFill();
    void typedTextIsReportedOnceDone();
    void programEditsDoNotRepaint();
    void copyCutAndPasteOfASelection();
    void selectAllSelectsEverything();
    void primarySelectionIsReadWhenAsked();
    void accessibleAsEditableText();

private:
    // A box filled by the program, as a run fills the output box.
    void fill(const std::string& bytes) {
        const TTextBox::TProgramEdits programEdits(*box);
        box->reserveForAppend(bytes.size());
        box->appendBytes(bytes);
    }
};

namespace {

const std::string Filled = "ping 1\r\nping 2\r\nping 3\r\n";

} // namespace

void TestTextBox::init() {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    box = new TTextBox;
    next = new TTextBox;
    layout->addWidget(box);
    layout->addWidget(next);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    box->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(box->hasFocus());
}

void TestTextBox::looksLikeAPlainTextBox() {
    QCOMPARE(box->margins(), 0);
    QCOMPARE(box->wrapMode(), QsciScintilla::WrapNone);
    QCOMPARE(box->lexer(), nullptr);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!box->isReadOnly());
    QCOMPARE(box->eolMode(), QsciScintilla::EolWindows);
}

void TestTextBox::typedLineBreaksAreCrLf() {
    QTest::keyClicks(box, "ab");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "c");
    QCOMPARE(box->textBytes(), std::string("ab\r\nc"));
}

void TestTextBox::pastedLineBreaksBecomeCrLf_data() {
    QTest::addColumn<QString>("pasted");
    QTest::newRow("LF") << "x\ny\n";
    QTest::newRow("CR") << "x\ry\r";
    QTest::newRow("CR LF") << "x\r\ny\r\n";
}

void TestTextBox::pastedLineBreaksBecomeCrLf() {
    QFETCH(QString, pasted);
    QApplication::clipboard()->setText(pasted);
    box->paste();
    QCOMPARE(box->textBytes(), std::string("x\r\ny\r\n"));
}

void TestTextBox::bytesRoundTrip() {
    const std::string text = "ping 192.168.1.1\r\n删除用户0号\r\n\r\n";
    box->setTextBytes(text);
    QCOMPARE(box->textBytes(), text);
    QCOMPARE(box->text(), QString::fromUtf8(text.c_str()));
    box->clearText();
    QCOMPARE(box->textBytes(), std::string());
}

void TestTextBox::appendsAtTheEnd() {
    box->setTextBytes("a\r\n");
    box->setCursorPosition(0, 0);
    box->appendBytes("b\r\n");
    box->appendBytes("");
    box->appendBytes("中\r\n");
    QCOMPARE(box->textBytes(), std::string("a\r\nb\r\n中\r\n"));
}

void TestTextBox::undoesTyping() {
    QTest::keyClicks(box, "abc");
    QVERIFY(box->isUndoAvailable());
    box->undo();
    QCOMPARE(box->textBytes(), std::string());
}

void TestTextBox::keepsNoStyleBytes() {
    const long options = box->SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS);
    QVERIFY(options & QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
    // The new document still has the box's line ends and encoding.
    QCOMPARE(box->eolMode(), QsciScintilla::EolWindows);
    QVERIFY(box->isUtf8());
}

void TestTextBox::clearingIsNotAnUndoStep() {
    QTest::keyClicks(box, "abc");
    box->clearText();
    QVERIFY(!box->isUndoAvailable());
    box->undo();
    QCOMPARE(box->textBytes(), std::string());
    // Typing is recorded again afterwards.
    QTest::keyClicks(box, "d");
    QVERIFY(box->isUndoAvailable());
}

void TestTextBox::programEditsAreNotUndoSteps() {
    QTest::keyClicks(box, "old");
    {
        const TTextBox::TProgramEdits programEdits(*box);
        box->clearText();
        box->appendBytes("new\r\n");
        box->appendBytes("lines\r\n");
    }
    QVERIFY(!box->isUndoAvailable());
    box->undo();
    QCOMPARE(box->textBytes(), std::string("new\r\nlines\r\n"));
    box->setCursorPosition(2, 0);
    QTest::keyClicks(box, "x");
    box->undo();
    QCOMPARE(box->textBytes(), std::string("new\r\nlines\r\n"));
}

void TestTextBox::programEditsReportOneChange() {
    QSignalSpy changes(box, &QsciScintilla::textChanged);
    {
        const TTextBox::TProgramEdits programEdits(*box);
        for (int line = 0; line < 100; ++line)
            box->appendBytes("line\r\n");
        QCOMPARE(changes.count(), 0);
    }
    QCOMPARE(changes.count(), 1);
    { const TTextBox::TProgramEdits nothingChanges(*box); }
    QCOMPARE(changes.count(), 1);
    // Single edits report themselves again.
    box->appendBytes("more\r\n");
    QCOMPARE(changes.count(), 2);
}

void TestTextBox::reservingKeepsTheText() {
    box->setTextBytes("a\r\n");
    box->reserveForAppend(std::size_t{1} << 20);
    QCOMPARE(box->textBytes(), std::string("a\r\n"));
    box->appendBytes("b\r\n");
    QCOMPARE(box->textBytes(), std::string("a\r\nb\r\n"));
}

// Memory that runs out inside the box's own insertion, where its line index
// grows past 256 KiB: the box is left empty and takes every edit again, the
// program's and the user's, with its CR LF line ends and UTF-8 text.
void TestTextBox::failedAppendLeavesAnEmptyWorkingBox() {
    box->setTextBytes("old\r\n");
    std::string lines;
    while (lines.size() < (std::size_t{2} << 20))
        lines += "line\r\n";
    {
        const TFailingAllocations failing(std::size_t{256} << 10, std::size_t{1} << 20);
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, box->appendBytes(lines));
        QVERIFY(failing.failures() > 0);
    }
    QCOMPARE(box->textBytes(), std::string());

    box->appendBytes("\xe5\x91\xbd\xe4\xbb\xa4\r\n");
    QCOMPARE(box->textBytes(), std::string("\xe5\x91\xbd\xe4\xbb\xa4\r\n"));
    box->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, "x");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->textBytes(), std::string("\xe5\x91\xbd\xe4\xbb\xa4\r\nx\r\n"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->textBytes(), std::string());
    QVERIFY(box->isUndoAvailable());
}

void TestTextBox::tabMovesToTheNextControl() {
    QTest::keyClick(box, Qt::Key_Tab);
    QTRY_VERIFY(next->hasFocus());
    QCOMPARE(box->textBytes(), std::string());
}

void TestTextBox::followsTheSurroundingFont() {
    QFont font = window->font();
    font.setPixelSize(23);
    window->setFont(font);
    QCOMPARE(
        box->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT),
        long(QFontInfo(box->font()).pointSize()));
    // The windows' face has a Chinese name, which must reach Scintilla whole.
    font.setFamily(QStringLiteral("宋体"));
    box->setFont(font);
    for (const int style : {0, int(QsciScintillaBase::STYLE_DEFAULT)}) {
        char family[128] = {};
        box->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, family);
        QCOMPARE(QString::fromUtf8(family), QStringLiteral("宋体"));
    }
}

void TestTextBox::editsAfterAFill() {
    fill(Filled);
    QVERIFY(!box->isUndoAvailable());
    // At the caret the fill left at the start, in the middle and at the end.
    QTest::keyClicks(box, "a");
    box->setCursorPosition(1, 4);
    QTest::keyClicks(box, "b");
    box->setCursorPosition(3, 0);
    QTest::keyClicks(box, "c");
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "d");
    const std::string edited = "aping 1\r\npingb 2\r\nping 3\r\nd";
    QCOMPARE(box->textBytes(), edited);
    while (box->isUndoAvailable())
        box->undo();
    QCOMPARE(box->textBytes(), Filled);
    while (box->isRedoAvailable())
        box->redo();
    QCOMPARE(box->textBytes(), edited);
}

void TestTextBox::typedTextIsReportedOnceDone() {
    QSignalSpy changes(box, &QsciScintilla::textChanged);
    std::string seen;
    connect(box, &QsciScintilla::textChanged, box, [&] { seen = box->textBytes(); });
    QTest::keyClicks(box, "abc");
    // One report for the keys of one round of the event loop, with the
    // text as it is after them.
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(seen, std::string("abc"));
    box->undo();
    QTRY_COMPARE(changes.count(), 2);
    QCOMPARE(seen, std::string());
}

void TestTextBox::programEditsDoNotRepaint() {
    fill(Filled);
    QVERIFY(box->updatesEnabled());
    {
        const TTextBox::TProgramEdits programEdits(*box);
        QVERIFY(!box->updatesEnabled());
        {
            const TTextBox::TProgramEdits nested(*box);
            box->appendBytes("more\r\n");
        }
        QVERIFY(!box->updatesEnabled());
    }
    QVERIFY(box->updatesEnabled());
}

void TestTextBox::copyCutAndPasteOfASelection() {
    fill("ping 1\r\n删除 2\r\n");
    QClipboard* clipboard = QApplication::clipboard();
    // "删除 2" and its line end.
    box->setSelection(1, 0, 2, 0);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("删除 2\r\n"));
    QCOMPARE(box->textBytes(), std::string("ping 1\r\n删除 2\r\n"));

    box->setCursorPosition(0, 0);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->textBytes(), std::string("删除 2\r\nping 1\r\n删除 2\r\n"));

    box->setSelection(1, 0, 1, 6);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("ping 1"));
    QCOMPARE(box->textBytes(), std::string("删除 2\r\n\r\n删除 2\r\n"));
    box->undo();
    QCOMPARE(box->textBytes(), std::string("删除 2\r\nping 1\r\n删除 2\r\n"));

    // Nothing selected: the clipboard keeps what it had.
    box->setCursorPosition(0, 0);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("ping 1"));
}

void TestTextBox::selectAllSelectsEverything() {
    fill(Filled);
    QSignalSpy copyAvailable(box, &QsciScintilla::copyAvailable);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(box->hasSelectedText());
    QCOMPARE(copyAvailable.count(), 1);
    QCOMPARE(copyAvailable.at(0).at(0).toBool(), true);
    QCOMPARE(box->selectedText(), QString::fromStdString(Filled));
    // To the start and to the end of the text from a caret in the middle.
    box->setCursorPosition(1, 2);
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->selectedText(), QStringLiteral("ping 1\r\npi"));
    QCOMPARE(box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 0L);
    box->setCursorPosition(1, 2);
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->selectedText(), QStringLiteral("ng 2\r\nping 3\r\n"));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(Filled));
    // Typing replaces the whole text, as one undo step.
    QTest::keyClicks(box, "x");
    QCOMPARE(box->textBytes(), std::string("x"));
    box->undo();
    QCOMPARE(box->textBytes(), Filled);
    // An empty box has nothing to select.
    box->clearText();
    box->selectAll();
    QVERIFY(!box->hasSelectedText());
}

void TestTextBox::primarySelectionIsReadWhenAsked() {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("this platform has no primary selection (run it on X)");
    fill(Filled);
    box->selectAll();
    QCOMPARE(clipboard->text(QClipboard::Selection), QString::fromStdString(Filled));
    // What is selected when asked, not a copy made beforehand.
    box->SendScintilla(QsciScintillaBase::SCI_SETSELECTION, 8UL, 0L);
    QCOMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("ping 1\r\n"));
    // Once nothing is selected, the box no longer claims the selection.
    box->selectAll();
    box->setCursorPosition(0, 0);
    QCOMPARE(clipboard->text(QClipboard::Selection), QString());
    // Selecting to an end of the text with the keys is claimed the same way.
    box->setCursorPosition(1, 0);
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->selectedText(), QStringLiteral("ping 2\r\nping 3\r\n"));
    box->SendScintilla(QsciScintillaBase::SCI_SETSELECTION, 24UL, 16L);
    QCOMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("ping 3\r\n"));
    // A range selected otherwise is claimed by the component itself.
    box->setSelection(1, 0, 1, 4);
    QCOMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("ping"));
}

void TestTextBox::accessibleAsEditableText() {
    // The box's own interfaces rather than QScintilla's, which count the
    // characters from the start of the text on every caret move
    // (AccessibleTextBoxTest.cpp reads them).
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->textInterface());
    QVERIFY(accessible->editableTextInterface());
    QVERIFY(!accessible->object()->inherits("QsciAccessibleScintillaBase"));
}

VEMORA_GUI_TEST_MAIN(TestTextBox)
#include "TextBoxTest.moc"
