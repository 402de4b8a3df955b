#include "controls/AccessibleTextBox.h"

#include "controls/TextBox.h"

#include <QByteArray>
#include <QMetaObject>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

using Sci = QsciScintillaBase;

// An edit's text is told with it only up to this size: a larger one would
// be a signal of megabytes on the accessibility bus, and beyond 128 MiB one
// the bus refuses. Such an edit is told by the caret's notice alone, and a
// reader reads the text again from the box.
constexpr long TellableBytes = 1L << 20;

long Send(const TTextBox& box, unsigned int message, long wParam = 0, long lParam = 0) {
    return box.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

// The document's index of the UTF-16 start of every line. Scintilla keeps it
// up to date through every edit once it is allocated; allocating it counts
// the whole text once.
bool HasUtf16Index(const TTextBox& box) {
    return (Send(box, Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16) != 0;
}

void UseUtf16Index(const TTextBox& box) {
    if ((Send(box, Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16) == 0)
        Send(box, Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
}

void DropUtf16Index(const TTextBox& box) {
    if ((Send(box, Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16) != 0)
        Send(box, Sci::SCI_RELEASELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
}

long Length(const TTextBox& box) {
    return Send(box, Sci::SCI_GETLENGTH);
}

long LineStart(const TTextBox& box, long line) {
    return Send(box, Sci::SCI_POSITIONFROMLINE, line);
}

QByteArray Bytes(const TTextBox& box, long start, long end) {
    if (end <= start)
        return {};
    QByteArray bytes(end - start + 1, '\0');
    box.SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.chop(1);
    return bytes;
}

QString Text(const TTextBox& box, long start, long end) {
    return QString::fromUtf8(Bytes(box, start, end));
}

// The UTF-16 offset of a byte position: the index's start of its line, and
// the code units from there.
int OffsetOf(const TTextBox& box, long position) {
    UseUtf16Index(box);
    const long line = Send(box, Sci::SCI_LINEFROMPOSITION, position);
    const long lineStart = LineStart(box, line);
    return static_cast<int>(
        Send(box, Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16) +
        Send(box, Sci::SCI_COUNTCODEUNITS, lineStart, position));
}

// The byte position of a UTF-16 offset: the line the index finds for it,
// and the code units walked along that line. An offset between the two
// halves of a surrogate pair gives the character's start. (Scintilla's own
// walk, SCI_POSITIONRELATIVECODEUNITS, would run on to the end of the text
// from such an offset.)
long PositionOf(const TTextBox& box, int offset) {
    UseUtf16Index(box);
    offset = std::max(offset, 0);
    const long line =
        Send(box, Sci::SCI_LINEFROMINDEXPOSITION, offset, Sci::SC_LINECHARACTERINDEX_UTF16);
    const long lineStart = LineStart(box, line);
    long units =
        offset - Send(box, Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16);
    const QByteArray bytes = Bytes(box, lineStart, LineStart(box, line + 1));
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // A character of four bytes is a surrogate pair; any other, or a
        // stray byte, one unit.
        const int size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const int charUnits = size == 4 ? 2 : 1;
        if (units < charUnits)
            break;
        units -= charUnits;
        at = std::min(at + size, bytes.size());
    }
    // Nor between the two halves of a line end: an edit there would split
    // it, and an edit that joins such halves again leaves Scintilla's index
    // one unit out (see TTextBoxNews::checkLineEndJoin).
    if (at > 0 && at < bytes.size() && bytes[at - 1] == '\r' && bytes[at] == '\n')
        --at;
    return lineStart + at;
}

struct TSpan {
    long start;
    long end;
};

// The bytes of the piece of text of `type` at a byte position. The box does
// not wrap, so a line is also its paragraph, and its sentence.
TSpan SpanAt(const TTextBox& box, long position, QAccessible::TextBoundaryType type) {
    switch (type) {
    case QAccessible::CharBoundary:
        return {position, Send(box, Sci::SCI_POSITIONAFTER, position)};
    case QAccessible::WordBoundary: {
        // The run of word characters, or of spaces or of punctuation, that
        // the character at the position belongs to: forward over its class,
        // then back over the same.
        if (position >= Length(box))
            return {position, position};
        const long end = Send(box, Sci::SCI_WORDENDPOSITION, position, 0);
        return {Send(box, Sci::SCI_WORDSTARTPOSITION, end, 0), end};
    }
    case QAccessible::NoBoundary:
        return {0, Length(box)};
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        break;
    }
    const long line = Send(box, Sci::SCI_LINEFROMPOSITION, position);
    return {LineStart(box, line), LineStart(box, line + 1)};
}

QString SpanText(const TTextBox& box, TSpan span, int* startOffset, int* endOffset) {
    const QString text = Text(box, span.start, span.end);
    *startOffset = OffsetOf(box, span.start);
    *endOffset = *startOffset + static_cast<int>(text.size());
    return text;
}

// Line ends as the box keeps them, whatever a reader hands in.
QByteArray BoxBytes(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text.toUtf8();
}

} // namespace

TAccessibleTextBox::TAccessibleTextBox(TTextBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

TTextBox& TAccessibleTextBox::box() const {
    return *static_cast<TTextBox*>(widget());
}

void* TAccessibleTextBox::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TAccessibleTextBox::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    state.readOnly = box().isReadOnly();
    state.editable = !state.readOnly;
    return state;
}

int TAccessibleTextBox::characterCount() const {
    return OffsetOf(box(), Length(box()));
}

int TAccessibleTextBox::cursorPosition() const {
    return OffsetOf(box(), Send(box(), Sci::SCI_GETCURRENTPOS));
}

void TAccessibleTextBox::setCursorPosition(int position) {
    Send(box(), Sci::SCI_GOTOPOS, PositionOf(box(), position));
}

QString TAccessibleTextBox::text(int startOffset, int endOffset) const {
    return Text(box(), PositionOf(box(), startOffset), PositionOf(box(), endOffset));
}

QString TAccessibleTextBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    // -2 stands for the caret, as in Qt's own text widgets.
    const long position =
        offset == -2 ? Send(box(), Sci::SCI_GETCURRENTPOS) : PositionOf(box(), offset);
    return SpanText(box(), SpanAt(box(), position, boundaryType), startOffset, endOffset);
}

QString TAccessibleTextBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const long position =
        offset == -2 ? Send(box(), Sci::SCI_GETCURRENTPOS) : PositionOf(box(), offset);
    const TSpan at = SpanAt(box(), position, boundaryType);
    if (at.start == 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    const long before = Send(box(), Sci::SCI_POSITIONBEFORE, at.start);
    return SpanText(box(), SpanAt(box(), before, boundaryType), startOffset, endOffset);
}

QString TAccessibleTextBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const long position =
        offset == -2 ? Send(box(), Sci::SCI_GETCURRENTPOS) : PositionOf(box(), offset);
    const TSpan at = SpanAt(box(), position, boundaryType);
    if (at.end >= Length(box())) {
        *startOffset = *endOffset = characterCount();
        return {};
    }
    return SpanText(box(), SpanAt(box(), at.end, boundaryType), startOffset, endOffset);
}

int TAccessibleTextBox::selectionCount() const {
    int count = 0;
    const long selections = Send(box(), Sci::SCI_GETSELECTIONS);
    for (long i = 0; i < selections; ++i)
        count += Send(box(), Sci::SCI_GETSELECTIONNSTART, i) !=
                 Send(box(), Sci::SCI_GETSELECTIONNEND, i);
    return count;
}

void TAccessibleTextBox::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const long selections = Send(box(), Sci::SCI_GETSELECTIONS);
    for (long i = 0, found = 0; i < selections; ++i) {
        const long start = Send(box(), Sci::SCI_GETSELECTIONNSTART, i);
        const long end = Send(box(), Sci::SCI_GETSELECTIONNEND, i);
        if (start == end || found++ != selectionIndex)
            continue;
        *startOffset = OffsetOf(box(), start);
        *endOffset = OffsetOf(box(), end);
        return;
    }
}

void TAccessibleTextBox::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // The box keeps one selection; any index sets it.
    Q_UNUSED(selectionIndex);
    Send(box(), Sci::SCI_SETSELECTION, PositionOf(box(), endOffset),
         PositionOf(box(), startOffset));
    Send(box(), Sci::SCI_SCROLLCARET);
}

void TAccessibleTextBox::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TAccessibleTextBox::removeSelection(int selectionIndex) {
    Q_UNUSED(selectionIndex);
    Send(box(), Sci::SCI_SETEMPTYSELECTION, Send(box(), Sci::SCI_GETCURRENTPOS));
}

QRect TAccessibleTextBox::characterRect(int offset) const {
    const long position = PositionOf(box(), offset);
    const long line = Send(box(), Sci::SCI_LINEFROMPOSITION, position);
    const long x = Send(box(), Sci::SCI_POINTXFROMPOSITION, 0, position);
    const long y = Send(box(), Sci::SCI_POINTYFROMPOSITION, 0, position);
    const long next = Send(box(), Sci::SCI_POSITIONAFTER, position);
    const bool sameLine = next > position && Send(box(), Sci::SCI_LINEFROMPOSITION, next) == line;
    const long width =
        sameLine ? Send(box(), Sci::SCI_POINTXFROMPOSITION, 0, next) - x
                 : box().SendScintilla(Sci::SCI_TEXTWIDTH, std::uintptr_t{Sci::STYLE_DEFAULT}, " ");
    const long height = Send(box(), Sci::SCI_TEXTHEIGHT, line);
    const QPoint topLeft = box().viewport()->mapToGlobal(QPoint(int(x), int(y)));
    return {topLeft, QSize(int(width), int(height))};
}

int TAccessibleTextBox::offsetAtPoint(const QPoint& point) const {
    const QPoint local = box().viewport()->mapFromGlobal(point);
    const long position = Send(box(), Sci::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
    return position < 0 ? -1 : OffsetOf(box(), position);
}

void TAccessibleTextBox::scrollToSubstring(int startIndex, int endIndex) {
    Send(box(), Sci::SCI_SCROLLRANGE, PositionOf(box(), endIndex), PositionOf(box(), startIndex));
}

QString TAccessibleTextBox::attributes(int offset, int* startOffset, int* endOffset) const {
    // Every character has the box's one font and colours.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TAccessibleTextBox::deleteText(int startOffset, int endOffset) {
    if (box().isReadOnly())
        return;
    const long start = PositionOf(box(), startOffset);
    const long end = PositionOf(box(), endOffset);
    if (end > start)
        Send(box(), Sci::SCI_DELETERANGE, start, end - start);
}

void TAccessibleTextBox::insertText(int offset, const QString& text) {
    if (box().isReadOnly())
        return;
    const QByteArray bytes = BoxBytes(text);
    box().SendScintilla(Sci::SCI_INSERTTEXT, static_cast<std::uintptr_t>(PositionOf(box(), offset)),
                        bytes.constData());
}

void TAccessibleTextBox::replaceText(int startOffset, int endOffset, const QString& text) {
    if (box().isReadOnly())
        return;
    const QByteArray bytes = BoxBytes(text);
    Send(box(), Sci::SCI_BEGINUNDOACTION);
    Send(box(), Sci::SCI_SETTARGETRANGE, PositionOf(box(), startOffset),
         PositionOf(box(), endOffset));
    box().SendScintilla(Sci::SCI_REPLACETARGET, static_cast<std::uintptr_t>(bytes.size()),
                        bytes.constData());
    Send(box(), Sci::SCI_ENDUNDOACTION);
}

TTextBoxNews::TTextBoxNews(TTextBox& box) : box_(box) {
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive())
        UseUtf16Index(box_);
}

TTextBoxNews::~TTextBoxNews() {
    QAccessible::removeActivationObserver(this);
}

void TTextBoxNews::accessibilityActiveChanged(bool active) {
    // The index is built when a reader comes, so that its first question
    // or the first edit it hears of does not wait for the counting, and it
    // goes with the reader, whose absence leaves every edit as fast as it
    // was.
    if (active)
        UseUtf16Index(box_);
    else
        DropUtf16Index(box_);
}

void TTextBoxNews::checkLineEndJoin() {
    const TEdit inserted = std::exchange(insertedToCheck_, {});
    if (inserted.length > 0 && HasUtf16Index(box_)) {
        const auto at = [this](long position) {
            return static_cast<char>(Send(box_, Sci::SCI_GETCHARAT, position));
        };
        const long end = inserted.position + inserted.length;
        joined_ = joined_ || (at(inserted.position - 1) == '\r' && at(inserted.position) == '\n') ||
                  (at(end - 1) == '\r' && at(end) == '\n');
    }
    if (!std::exchange(joined_, false) || !HasUtf16Index(box_))
        return;
    // Scintilla's index does not count a line end whose CR and LF an edit
    // brings together again: counted afresh. The box's own line ends come
    // whole, so only text put in by the program or a reader with lone CRs
    // or LFs gets here.
    DropUtf16Index(box_);
    UseUtf16Index(box_);
}

void TTextBoxNews::queueTelling() {
    if (tellQueued_)
        return;
    tellQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            tellQueued_ = false;
            checkLineEndJoin();
            tellPendingEdit();
        },
        Qt::QueuedConnection);
}

void TTextBoxNews::beforeEdit(int type, int position, int length) {
    // The edit of the previous notice is done now.
    checkLineEndJoin();
    if (HasUtf16Index(box_)) {
        const auto at = [this](long at) {
            return static_cast<char>(Send(box_, Sci::SCI_GETCHARAT, at));
        };
        if (type & Sci::SC_MOD_BEFOREINSERT)
            insertedToCheck_ = {position, length};
        else if (type & Sci::SC_MOD_BEFOREDELETE)
            joined_ = at(position - 1) == '\r' && at(position + length) == '\n';
        queueTelling();
    }
    if (!QAccessible::isActive())
        return;
    tellPendingEdit();
    if (type & Sci::SC_MOD_BEFOREINSERT) {
        pending_ = TPending::Insert;
    } else if (type & Sci::SC_MOD_BEFOREDELETE) {
        pending_ = TPending::Remove;
        // What goes is read while it is still there.
        pendingRemoved_ =
            length <= TellableBytes ? Text(box_, position, position + length) : QString();
    } else {
        return;
    }
    pendingPosition_ = position;
    pendingLength_ = length;
    // The same offset before and after the edit.
    pendingOffset_ = OffsetOf(box_, position);
    queueTelling();
}

void TTextBoxNews::tellPendingEdit() {
    const TPending pending = std::exchange(pending_, TPending::None);
    if (pending == TPending::None || !QAccessible::isActive())
        return;
    if (pending == TPending::Insert && pendingLength_ <= TellableBytes) {
        QAccessibleTextInsertEvent event(
            &box_, pendingOffset_, Text(box_, pendingPosition_, pendingPosition_ + pendingLength_));
        QAccessible::updateAccessibility(&event);
    } else if (pending == TPending::Remove && !pendingRemoved_.isEmpty()) {
        QAccessibleTextRemoveEvent event(&box_, pendingOffset_, std::exchange(pendingRemoved_, {}));
        QAccessible::updateAccessibility(&event);
    } else {
        caretOffset_ = -1; // told below, wherever the caret is
    }
    tellCaretAndSelection();
}

void TTextBoxNews::uiUpdated(int updated) {
    checkLineEndJoin();
    if (!(updated & Sci::SC_UPDATE_SELECTION) || !QAccessible::isActive())
        return;
    tellPendingEdit();
    tellCaretAndSelection();
}

void TTextBoxNews::tellCaretAndSelection() {
    const int caret = OffsetOf(box_, Send(box_, Sci::SCI_GETCURRENTPOS));
    if (caret != caretOffset_) {
        caretOffset_ = caret;
        QAccessibleTextCursorEvent event(&box_, caret);
        QAccessible::updateAccessibility(&event);
    }
    const long start = Send(box_, Sci::SCI_GETSELECTIONSTART);
    const long end = Send(box_, Sci::SCI_GETSELECTIONEND);
    // Two empty selections are alike wherever they are.
    const int startOffset = start == end ? -1 : OffsetOf(box_, start);
    const int endOffset = start == end ? -1 : OffsetOf(box_, end);
    if (startOffset == selectionStart_ && endOffset == selectionEnd_)
        return;
    selectionStart_ = startOffset;
    selectionEnd_ = endOffset;
    QAccessibleTextSelectionEvent event(&box_, startOffset, endOffset);
    QAccessible::updateAccessibility(&event);
}

void TTextBoxNews::programEditsBegin() {
    if (programDepth_++ > 0)
        return;
    insertedToCheck_ = {};
    joined_ = false;
    programOldUnits_ = -2;
    // Counting a whole fill's lines once afterwards costs half of keeping
    // the index through it (0.47 s against 0.95 s for ten million lines),
    // so the index goes for the time of the program edits.
    DropUtf16Index(box_);
    if (!QAccessible::isActive())
        return;
    tellPendingEdit();
    const long length = Length(box_);
    programOldUnits_ = length <= TellableBytes
                           ? static_cast<int>(Send(box_, Sci::SCI_COUNTCODEUNITS, 0, length))
                           : -1;
}

void TTextBoxNews::programEditsEnd() {
    if (--programDepth_ > 0 || !QAccessible::isActive())
        return;
    // Built again at once, so that neither a reader's first question nor
    // the first edit afterwards waits for it.
    UseUtf16Index(box_);
    if (programOldUnits_ == -2)
        return; // began before a reader came
    // Told as the whole text replaced, as Qt's own editors tell a new text:
    // the removed text as spaces of its length, since it is gone.
    const long length = Length(box_);
    if (programOldUnits_ >= 0 && length <= TellableBytes) {
        QAccessibleTextUpdateEvent event(&box_, 0, QString(programOldUnits_, u' '),
                                         Text(box_, 0, length));
        QAccessible::updateAccessibility(&event);
    } else {
        caretOffset_ = -1;
    }
    tellCaretAndSelection();
}
