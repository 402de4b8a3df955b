// What a screen reader reads of a text box and hears of its edits: Qt's
// offsets are UTF-16 code units, the box's positions UTF-8 bytes, so every
// case mixes ASCII, Chinese (three bytes, one unit) and a character outside
// the Basic Multilingual Plane (four bytes, two units).
#include "controls/AccessibleTextBox.h"
#include "ModalCloser.h"
#include "Typing.h"
#include "controls/TextBox.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QTest>

#include <cstdint>
#include <string>

namespace {

using Sci = QsciScintillaBase;

// Qt keeps the interface and drops it with the widget, so the pointer must not outlive the box.
// Null when the box has no accessible interface, or one without text.
QAccessibleTextInterface* TextOf(TTextBox* box) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    return face ? face->textInterface() : nullptr;
}

// One answer of the text interface as a single value, so that one QCOMPARE checks the text and
// both ends together. The range is half open, in UTF-16 units.
struct TSpanSeen {
    QString text;
    int start;
    int end;
    bool operator==(const TSpanSeen&) const = default;
};

// QCOMPARE finds this through the argument's type, which is why it stands in the same namespace as
// TSpanSeen. The test framework frees the returned array.
char* toString(const TSpanSeen& span) {
    return QTest::toString(
        QStringLiteral("\"%1\" [%2, %3)").arg(span.text).arg(span.start).arg(span.end));
}

// Picks which of the interface's three span calls Span makes; the table of cases carries it as an
// int and casts it back.
enum class TWhere { At, Before, After };

TSpanSeen Span(QAccessibleTextInterface* text, TWhere where, int offset,
               QAccessible::TextBoundaryType type) {
    // No case expects -9, so a call that leaves an offset unset fails the comparison instead of
    // passing on a lucky 0.
    TSpanSeen span{{}, -9, -9};
    if (where == TWhere::At)
        span.text = text->textAtOffset(offset, type, &span.start, &span.end);
    else if (where == TWhere::Before)
        span.text = text->textBeforeOffset(offset, type, &span.start, &span.end);
    else
        span.text = text->textAfterOffset(offset, type, &span.start, &span.end);
    return span;
}

// The notices a screen reader would be told, as text.
QStringList Heard;

// Installed as Qt's update handler, it turns each notice into one line of Heard, so order and
// number can be compared as well as content. The event's type decides the cast, so the two must
// stay in step.
void Record(QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        Heard << QStringLiteral("inserted %1 \"%2\"")
                     .arg(insert->changePosition())
                     .arg(insert->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        Heard << QStringLiteral("removed %1 \"%2\"")
                     .arg(remove->changePosition())
                     .arg(remove->textRemoved());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        // Only the length of the removed text is kept, since a fill may replace a great deal; the
        // new text is kept whole.
        Heard << QStringLiteral("updated %1 %2 removed, \"%3\"")
                     .arg(update->changePosition())
                     .arg(update->textRemoved().size())
                     .arg(update->textInserted());
        break;
    }
    case QAccessible::TextCaretMoved:
        Heard << QStringLiteral("caret %1")
                     .arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        Heard << QStringLiteral("selection %1 %2")
                     .arg(selection->selectionStart())
                     .arg(selection->selectionEnd());
        break;
    }
    // Other notices, such as those of focus, are left out so that they cannot upset the
    // comparisons of the whole list.
    default:
        break;
    }
}

// Told to wake (tests/support/with-screen-reader-bus does), Qt's bridge to
// screen readers does so once it has reached the accessibility bus; only
// then are notices worked out and passed on.
bool ReaderBridgeActive() {
    // Without the variable an inactive bridge gives false at once, so the tests that need it skip
    // without delay; with it, the wait lasts at most three seconds.
    return QAccessible::isActive() ||
           (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") &&
            QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000));
}

// "𝄞" (U+1D11E): two UTF-16 units.
const QString Clef = QString::fromUcs4(U"\U0001D11E", 1);

} // namespace

// Qt Test runs each private slot as a test, with init and cleanup around every row of its table,
// so no text, caret or undo history passes from one case to the next. A slot ending in _data fills
// the table for the slot of the same name.
class TestAccessibleTextBox : public QObject {
    Q_OBJECT
    std::unique_ptr<TTextBox> box;
    // Borrowed from the current box: init fetches it anew, and it dangles once cleanup has
    // destroyed that box.
    QAccessibleTextInterface* text = nullptr;

private slots:
    void init();
    void cleanup();

    void readsWhatWasTyped_data();
    void readsWhatWasTyped();
    void anOffsetInsideASurrogatePairIsItsCharacter();
    void spansAtBeforeAndAfterAnOffset_data();
    void spansAtBeforeAndAfterAnOffset();
    void caretAndSelectionInUnits();
    void editsThroughTheInterface();
    void readOnlyRefusesEdits();
    void readsLinesFarIntoALongText();
    void countsStayTrueThroughEditsAfterAFill();
    void lineEndsJoinedAgainKeepTheCountTrue_data();
    void lineEndsJoinedAgainKeepTheCountTrue();
    void aReaderNeverSplitsALineEnd();
    void tellsOfEditsCaretAndSelection();
    void tellsOfAFillOnce();
};

void TestAccessibleTextBox::init() {
    box = std::make_unique<TTextBox>();
    box->show();
    box->activateWindow();
    // Focus takes effect only in an active window, so the wait has to come before setFocus.
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    box->setFocus(Qt::OtherFocusReason);
    text = TextOf(box.get());
    QVERIFY(text);
}

void TestAccessibleTextBox::cleanup() {
    // The handler goes first, so that nothing sent while the box is being destroyed reaches Heard.
    // Removing it does no harm in tests that never installed one.
    QAccessible::installUpdateHandler(nullptr);
    box.reset();
}

// Bytes and units agree only in the first row: the Chinese one has 7 units in 17 bytes, the last 9
// units in 11 bytes. A byte count passed off as an offset therefore fails.
void TestAccessibleTextBox::readsWhatWasTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("ASCII") << QStringLiteral("ping 192.168.1.%d");
    QTest::newRow("Chinese") << QStringLiteral("删除用户%d号");
    QTest::newRow("outside the BMP") << QStringLiteral("echo ") + Clef + QStringLiteral("%d");
}

void TestAccessibleTextBox::readsWhatWasTyped() {
    QFETCH(QString, typed);
    TypeText(box.get(), typed);
    QCOMPARE(box->text(), typed);

    QCOMPARE(text->characterCount(), typed.size());
    QCOMPARE(text->text(0, text->characterCount()), typed);
    // Typing leaves the caret behind the last character, so its offset equals the count.
    QCOMPARE(text->cursorPosition(), typed.size());
    // The line a reader reads at the caret, and the last character.
    QCOMPARE(Span(text, TWhere::At, text->cursorPosition() - 1, QAccessible::LineBoundary),
             (TSpanSeen{typed, 0, int(typed.size())}));
    QCOMPARE(text->text(typed.size() - 2, typed.size()), typed.right(2));
}

void TestAccessibleTextBox::anOffsetInsideASurrogatePairIsItsCharacter() {
    // In units: "a" at 0, the pair at 1 and 2, "b" at 3, the line end at 4 and 5, "c" at 6. That
    // makes 7 units, against 9 bytes.
    box->setTextBytes((QStringLiteral("a") + Clef + QStringLiteral("b\r\nc")).toStdString());
    QCOMPARE(text->characterCount(), 7);
    QCOMPARE(Span(text, TWhere::At, 1, QAccessible::CharBoundary), (TSpanSeen{Clef, 1, 3}));
    QCOMPARE(Span(text, TWhere::At, 2, QAccessible::CharBoundary), (TSpanSeen{Clef, 1, 3}));
    QCOMPARE(Span(text, TWhere::At, 3, QAccessible::CharBoundary), (TSpanSeen{"b", 3, 4}));
    // The range starts in the middle of the pair, so it is widened back to 1 and gives the whole
    // character, not half of one.
    QCOMPARE(text->text(2, 4), Clef + QStringLiteral("b"));
    // Scintilla's own walk from such an offset would run to the end of the
    // text and find no position.
    text->setCursorPosition(2);
    // Offset 2 falls back to the pair's start at unit 1, which is byte 1, just behind "a".
    QCOMPARE(box->SendScintilla(Sci::SCI_GETCURRENTPOS), 1L);
}

void TestAccessibleTextBox::spansAtBeforeAndAfterAnOffset_data() {
    // Both enums travel as int, a type QFETCH knows without any registration.
    QTest::addColumn<int>("where");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // "ping 1\r\n" [0, 8), "删除 2\r\n" [8, 14), "𝄞 3\r\n" [14, 20), "" at 20.
    const int at = int(TWhere::At), before = int(TWhere::Before), after = int(TWhere::After);
    const int line = QAccessible::LineBoundary, word = QAccessible::WordBoundary,
              character = QAccessible::CharBoundary;
    QTest::newRow("first line") << at << 3 << line << "ping 1\r\n" << 0 << 8;
    QTest::newRow("Chinese line") << at << 9 << line << "删除 2\r\n" << 8 << 14;
    QTest::newRow("line with a pair") << at << 15 << line << Clef + " 3\r\n" << 14 << 20;
    QTest::newRow("line after") << after << 9 << line << Clef + " 3\r\n" << 14 << 20;
    QTest::newRow("line before") << before << 14 << line << "删除 2\r\n" << 8 << 14;
    // With nothing on that side the span is empty and sits at the text's edge: 0 and 0 here, 20
    // and 20 in the next row.
    QTest::newRow("none before the first") << before << 2 << line << "" << 0 << 0;
    QTest::newRow("none after the last") << after << 16 << line << "" << 20 << 20;
    // Offset 20 equals the character count and is still valid: it names the empty line behind the
    // last line end.
    QTest::newRow("empty line at the end") << at << 20 << line << "" << 20 << 20;
    QTest::newRow("last line before the end") << before << 20 << line << Clef + " 3\r\n"
                                              << 14 << 20;
    QTest::newRow("word") << at << 2 << word << "ping" << 0 << 4;
    QTest::newRow("Chinese word") << at << 9 << word << "删除" << 8 << 10;
    // A run of spaces counts as a span of its own: behind "删除" [8, 10) comes the space [10, 11),
    // not the "2".
    QTest::newRow("word after") << after << 8 << word << " " << 10 << 11;
    QTest::newRow("character after a pair") << after << 14 << character << " " << 16 << 17;
    QTest::newRow("character before a pair") << before << 16 << character << Clef << 14 << 16;
    // Without a boundary type the offset does not matter and the whole text comes back.
    QTest::newRow("everything") << at << 5 << int(QAccessible::NoBoundary)
                                << "ping 1\r\n删除 2\r\n" + Clef + " 3\r\n"
                                << 0 << 20;
}

void TestAccessibleTextBox::spansAtBeforeAndAfterAnOffset() {
    QFETCH(int, where);
    QFETCH(int, offset);
    QFETCH(int, type);
    QFETCH(QString, seen);
    QFETCH(int, start);
    QFETCH(int, end);
    box->setTextBytes(("ping 1\r\n删除 2\r\n" + Clef + " 3\r\n").toStdString());
    QCOMPARE(Span(text, TWhere(where), offset, QAccessible::TextBoundaryType(type)),
             (TSpanSeen{seen, start, end}));
}

void TestAccessibleTextBox::caretAndSelectionInUnits() {
    box->setTextBytes(("删" + Clef + "x\r\n").toStdString());
    // The two steps to the right cross "删" (one unit, three bytes) and the pair (two units, four
    // bytes), so the caret is at unit 3 but byte 7.
    QTest::keyClick(box.get(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(box.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(text->cursorPosition(), 3);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 3);

    // A reader's selection: from "x" back to the pair, caret at its end.
    text->setSelection(0, 1, 4);
    QCOMPARE(box->selectedText(), Clef + "x");
    QCOMPARE(text->cursorPosition(), 4);
    // Only the selection goes, not the selected text: the next step still finds "删" in front of
    // the pair.
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    text->setCursorPosition(1);
    // Unit 1 lies behind "删", whose three bytes put the caret at byte 3.
    QCOMPARE(box->SendScintilla(Sci::SCI_GETCURRENTPOS), 3L);
}

void TestAccessibleTextBox::editsThroughTheInterface() {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box.get());
    QAccessibleEditableTextInterface* editable = face->editableTextInterface();
    QVERIFY(editable);
    QVERIFY(face->state().editable);
    QVERIFY(face->state().multiLine);
    box->setTextBytes(("删" + Clef + "x").toStdString());
    // Unit 3 lies between the pair and "x". The lone LF goes in as CR LF, the line end this box
    // uses.
    editable->insertText(3, "y\n");
    QCOMPARE(box->textBytes(), ("删" + Clef + "y\r\nx").toStdString());
    // Units 1 and 2 are the two halves of the pair, so the deletion takes out exactly one
    // character of four bytes.
    editable->deleteText(1, 3);
    QCOMPARE(box->textBytes(), std::string("删y\r\nx"));
    editable->replaceText(0, 1, "中文");
    QCOMPARE(box->textBytes(), std::string("中文y\r\nx"));
    // One undo step for the replacement.
    box->undo();
    QCOMPARE(box->textBytes(), std::string("删y\r\nx"));
}

void TestAccessibleTextBox::readOnlyRefusesEdits() {
    box->setTextBytes("abc");
    box->setReadOnly(true);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(face->state().readOnly);
    QVERIFY(!face->state().editable);
    // One comparison after all three calls is enough, because these edits do not cancel one
    // another out: any that got through would leave something other than "abc".
    face->editableTextInterface()->insertText(1, "x");
    face->editableTextInterface()->deleteText(0, 1);
    face->editableTextInterface()->replaceText(0, 3, "x");
    QCOMPARE(box->textBytes(), std::string("abc"));
}

void TestAccessibleTextBox::readsLinesFarIntoALongText() {
    // Lines of one Chinese character, so that bytes and units part at once.
    std::string lines;
    for (int i = 0; i < 100000; ++i)
        lines += "中" + std::to_string(i) + "\r\n";
    {
        // The guard marks the append as the program's own edit. Its block closes before the text
        // is questioned, so the fill is over by then.
        const TTextBox::TProgramEdits programEdits(*box);
        box->appendBytes(lines);
    }
    box->SendScintilla(Sci::SCI_DOCUMENTEND);
    // An edit far in keeps the index up to date.
    box->SendScintilla(Sci::SCI_GOTOLINE, 50000L);
    TypeText(box.get(), Clef);
    // GOTOLINE counts from 0 and puts the caret at the line's start; the typed pair moved it on by
    // two units, which are taken off again. Bytes are 100000 ahead of units here, two for each
    // line above.
    const int lineStart = text->cursorPosition() - 2;
    QCOMPARE(Span(text, TWhere::At, lineStart, QAccessible::LineBoundary),
             (TSpanSeen{Clef + "中50000\r\n", lineStart, lineStart + 10}));
    QCOMPARE(Span(text, TWhere::After, lineStart, QAccessible::LineBoundary).text,
             QStringLiteral("中50001\r\n"));
    // The two extra units are the typed pair.
    QCOMPARE(text->characterCount(), QString::fromStdString(lines).size() + 2);
}

// The index is dropped for a fill and counted again afterwards; typing,
// Backspace and undo at the start, middle and end keep it true.
void TestAccessibleTextBox::countsStayTrueThroughEditsAfterAFill() {
    // Pure ASCII, so units equal bytes and Scintilla's own length serves as the expected count.
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "ping " + std::to_string(i) + "\r\n";
    text->characterCount(); // the index is there before the fill
    {
        const TTextBox::TProgramEdits programEdits(*box);
        box->appendBytes(lines);
    }
    const long length = box->SendScintilla(Sci::SCI_GETLENGTH);
    // The positions are fixed before the first round, and each round leaves one "x" behind: typed,
    // deleted, then brought back by the undo. The last caret therefore stands two bytes before the
    // end, in front of the final line end.
    for (const long position : {0L, length / 2, length}) {
        box->SendScintilla(Sci::SCI_GOTOPOS, position);
        QTest::keyClick(box.get(), 'x');
        QTest::keyClick(box.get(), Qt::Key_Backspace);
        QTest::keyClick(box.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text->characterCount(), int(box->SendScintilla(Sci::SCI_GETLENGTH)));
    }
    // One "x" remains from each of the three rounds, which also shows that the undo took back the
    // Backspace and not the typing.
    QCOMPARE(box->SendScintilla(Sci::SCI_GETLENGTH), length + 3);
    QCOMPARE(text->cursorPosition(), int(box->SendScintilla(Sci::SCI_GETCURRENTPOS)));
}

// Scintilla's index loses a unit when an edit brings a CR and an LF
// together again; the box counts it afresh then. A reader's offset between
// the two halves of a line end is taken as the line end's start, so a
// reader's edit never splits one.
void TestAccessibleTextBox::lineEndsJoinedAgainKeepTheCountTrue_data() {
    // A position of -1 leaves that step out. All rows are ASCII, so byte positions and unit
    // offsets agree.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("insertAt");
    QTest::addColumn<QByteArray>("inserted");
    QTest::addColumn<int>("deleteAt");
    QTest::addColumn<int>("deleted");
    // "x" at 3 parts the CR from the LF, and deleting it at 3 restores the text, so the count must
    // go from 8 to 9 and back to 8.
    QTest::newRow("split, then joined by a deletion")
        << QByteArray("ab\r\ncd\r\n") << 3 << QByteArray("x") << 3 << 1;
    QTest::newRow("LF after a lone CR") << QByteArray("ab\rcd") << 3 << QByteArray("\n") << -1 << 0;
    QTest::newRow("CR before a lone LF")
        << QByteArray("ab\ncd") << 2 << QByteArray("\r") << -1 << 0;
    // Taking out "123" at 3 to 5 leaves "ab\r\ncd": two separate line ends become one.
    QTest::newRow("deletion between the halves")
        << QByteArray("ab\r123\ncd") << -1 << QByteArray() << 3 << 3;
}

void TestAccessibleTextBox::lineEndsJoinedAgainKeepTheCountTrue() {
    QFETCH(QByteArray, before);
    QFETCH(int, insertAt);
    QFETCH(QByteArray, inserted);
    QFETCH(int, deleteAt);
    QFETCH(int, deleted);
    box->setTextBytes(before.toStdString());
    QCOMPARE(text->characterCount(), before.size()); // the index is there
    // Sent straight to Scintilla, because the reader's interface would move offset 3 to the start
    // of the line end and never split it.
    if (insertAt >= 0)
        box->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<std::uintptr_t>(insertAt),
                           inserted.constData());
    if (deleteAt >= 0)
        box->SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(deleteAt),
                           static_cast<long>(deleted));
    // Lets queued work run before the count is asked for.
    QCoreApplication::processEvents();
    const QString now = box->text();
    QCOMPARE(text->characterCount(), now.size());
    QCOMPARE(text->text(0, text->characterCount()), now);
    // Without any LF lastIndexOf gives -1, and the line starts at 0. In the first row the text
    // ends in a line end, so the last line is empty, at 8.
    const int lastLine = int(now.lastIndexOf(u'\n')) + 1;
    QCOMPARE(Span(text, TWhere::At, lastLine, QAccessible::LineBoundary),
             (TSpanSeen{now.mid(lastLine), lastLine, int(now.size())}));
}

void TestAccessibleTextBox::aReaderNeverSplitsALineEnd() {
    box->setTextBytes("ab\r\ncd");
    text->setCursorPosition(3);
    // Unit 3 is between CR and LF, so the caret goes to byte 2, in front of both.
    QCOMPARE(box->SendScintilla(Sci::SCI_GETCURRENTPOS), 2L);
    QAccessible::queryAccessibleInterface(box.get())->editableTextInterface()->insertText(3, "x");
    QCOMPARE(box->textBytes(), std::string("abx\r\ncd"));
    // From between the halves: the whole line end.
    QCOMPARE(text->text(4, 5), QStringLiteral("\r\n"));
}

void TestAccessibleTextBox::tellsOfEditsCaretAndSelection() {
    // Qt works out no notices while accessibility is inactive, so the waits below could only time
    // out.
    if (!ReaderBridgeActive())
        QSKIP("no screen reader bridge on this platform");
    box->setTextBytes("删除\r\n");
    box->SendScintilla(Sci::SCI_GOTOPOS, 6L); // after 删除
    // Lets notices still due from the fill and the caret move pass before recording starts. Heard
    // is shared by all tests, so it is emptied as well.
    QTest::qWait(20);
    Heard.clear();
    QAccessible::installUpdateHandler(&Record);

    TypeText(box.get(), Clef);
    // The caret's notice may come later, from the event loop, so it is waited for; 4 is the old
    // offset 2 plus the pair's two units.
    QTRY_VERIFY(Heard.contains("caret 4"));
    // The edit has to be told before the caret: a reader given offset 4 first would not yet know
    // of the text there.
    QCOMPARE(Heard.first(), QStringLiteral("inserted 2 \"%1\"").arg(Clef));
    Heard.clear();
    QTest::keyClick(box.get(), Qt::Key_Backspace);
    QTRY_VERIFY(Heard.contains("caret 2"));
    // One Backspace removes both units, and the notice carries the whole pair rather than half of
    // it.
    QCOMPARE(Heard.first(), QStringLiteral("removed 2 \"%1\"").arg(Clef));
    Heard.clear();
    QTest::keyClick(box.get(), Qt::Key_Left, Qt::ShiftModifier);
    // Selecting backwards over "除" still names the lower offset first, while the caret stands at
    // 1, the moving end.
    QTRY_VERIFY(Heard.contains("selection 1 2"));
    QVERIFY(Heard.contains("caret 1"));
}

void TestAccessibleTextBox::tellsOfAFillOnce() {
    if (!ReaderBridgeActive())
        QSKIP("no screen reader bridge on this platform");
    box->setTextBytes("old\r\n");
    QTest::qWait(20);
    Heard.clear();
    QAccessible::installUpdateHandler(&Record);
    {
        // Nested as a run nests them: told once, for the outermost.
        const TTextBox::TProgramEdits run(*box);
        // The clearing and both appends belong to one fill, so no notice of their own may appear
        // for them.
        box->clearText();
        const TTextBox::TProgramEdits fill(*box);
        box->appendBytes("中 1\r\n");
        box->appendBytes("中 2\r\n");
    }
    // The five removed units are "old" and its line end. The list is compared without waiting, so
    // the notice must be out by the time the outermost guard ends.
    QCOMPARE(Heard, QStringList{"updated 0 5 removed, \"中 1\r\n中 2\r\n\""});

    // Too large to be told with its text: the caret's notice only.
    Heard.clear();
    {
        const TTextBox::TProgramEdits fill(*box);
        // Two mebibytes of text, 2097152 bytes.
        box->appendBytes(std::string(2 << 20, 'x'));
    }
    // Comparing the whole list also proves that no insertion or update was told; the caret stayed
    // at the start while text was added behind it.
    QCOMPARE(Heard, QStringList{"caret 0"});
}

VEMORA_GUI_TEST_MAIN(TestAccessibleTextBox)
#include "AccessibleTextBoxTest.moc"
