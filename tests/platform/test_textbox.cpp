// The text box: plain look, CR LF line ends whatever comes in, and the byte
// interface the engine uses.
#include "FailingAllocator.h"
#include "ModalCloser.h"
#include "platform/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Drives the box through real key events, the clipboard and its byte calls, and judges most
// results by textBytes(), where line ends show as they are stored. QTest runs init() before each
// test, so no text, undo history or focus carries over from one to the next.
class TestTextBox : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Both boxes belong to the window through its layout. Replacing the window in init() deletes
    // the previous pair, so these pointers hold only until the next init().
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
};

void TestTextBox::init() {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    box = new TTextBox;
    next = new TTextBox;
    layout->addWidget(box);
    layout->addWidget(next);
    window->show();
    window->activateWindow();
    // Focus is granted only in an active window, and the Tab and typing tests depend on the first
    // box having it.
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

// All three rows must give the same bytes: a lone LF or CR grows to two bytes, while an existing
// CR LF must not be doubled.
void TestTextBox::pastedLineBreaksBecomeCrLf() {
    QFETCH(QString, pasted);
    QApplication::clipboard()->setText(pasted);
    box->paste();
    QCOMPARE(box->textBytes(), std::string("x\r\ny\r\n"));
}

void TestTextBox::bytesRoundTrip() {
    // Mixes ASCII, three-byte UTF-8 characters and an empty last line, so a wrong length or a
    // trimmed end would show.
    const std::string text = "ping 192.168.1.1\r\n删除用户0号\r\n\r\n";
    box->setTextBytes(text);
    QCOMPARE(box->textBytes(), text);
    QCOMPARE(box->text(), QString::fromUtf8(text.c_str()));
    box->clearText();
    QCOMPARE(box->textBytes(), std::string());
}

void TestTextBox::appendsAtTheEnd() {
    box->setTextBytes("a\r\n");
    // The caret is put at the very start to show that appending goes by the end of the text and
    // not by the caret.
    box->setCursorPosition(0, 0);
    box->appendBytes("b\r\n");
    // An empty append is allowed and changes nothing.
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
    // Scintilla fixes this option when a document is created, so it cannot be switched on for one
    // already in use.
    QVERIFY(options & QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
    // The new document still has the box's line ends and encoding.
    QCOMPARE(box->eolMode(), QsciScintilla::EolWindows);
    QVERIFY(box->isUtf8());
}

void TestTextBox::clearingIsNotAnUndoStep() {
    QTest::keyClicks(box, "abc");
    box->clearText();
    QVERIFY(!box->isUndoAvailable());
    // With the history gone, undo has nothing to act on and "abc" must not come back.
    box->undo();
    QCOMPARE(box->textBytes(), std::string());
    // Typing is recorded again afterwards.
    QTest::keyClicks(box, "d");
    QVERIFY(box->isUndoAvailable());
}

// Edits made while a TProgramEdits lives leave no history, and the earlier typing of "old" is
// forgotten too: undoing it against the replaced text would make no sense.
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
        // The signal is held back for all 100 appends and sent once when the guard's scope ends.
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
    // Reserving 1 MiB makes room only: the length and the bytes stay as they were, and the next
    // append follows directly on "a".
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
    // Six bytes a line gives 349,526 lines in just over 2 MiB. The whole text is larger than the
    // failing range, which ends below 1 MiB, so it is the index of these many short lines that
    // grows into the range.
    while (lines.size() < (std::size_t{2} << 20))
        lines += "line\r\n";
    {
        const TFailingAllocations failing(std::size_t{256} << 10, std::size_t{1} << 20);
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, box->appendBytes(lines));
        // Shows that the exception came from a refused allocation of the chosen size. The guard's
        // scope ends here, so the edits below run with memory available again.
        QVERIFY(failing.failures() > 0);
    }
    // The earlier "old" line is gone as well, not just the part that was being appended.
    QCOMPARE(box->textBytes(), std::string());

    // Two characters of three UTF-8 bytes each; a box that had lost its encoding or line ends
    // would go wrong in the steps that follow.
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
    // Deleting the selection by key is a user's edit, so its being undoable shows that recording
    // works again after the failure.
    QVERIFY(box->isUndoAvailable());
}

void TestTextBox::tabMovesToTheNextControl() {
    QTest::keyClick(box, Qt::Key_Tab);
    QTRY_VERIFY(next->hasFocus());
    // Tab moves the focus and must not also insert a tab character.
    QCOMPARE(box->textBytes(), std::string());
}

void TestTextBox::followsTheSurroundingFont() {
    QFont font = window->font();
    font.setPixelSize(23);
    window->setFont(font);
    // A font set in pixels has no point size of its own (pointSize() gives -1), so QFontInfo
    // supplies the resolved size to compare with the one Scintilla draws in.
    QCOMPARE(
        box->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT),
        long(QFontInfo(box->font()).pointSize()));
}

VEMORA_GUI_TEST_MAIN(TestTextBox)
#include "test_textbox.moc"
