#include "platform/TextBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>

#include <cstdint>
#include <new>

namespace {

const QString PlainText = QStringLiteral("text/plain");

// The X primary selection of a box: its selected bytes, read from the box
// only when another program (or a middle click) asks for them.
class TLazySelection : public QMimeData {
public:
    explicit TLazySelection(const TTextBox& box) : box_(&box) {}

    QStringList formats() const override { return {PlainText}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == PlainText; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override {
        if (!box_ || mimeType != PlainText)
            return {};
        const std::string_view bytes = box_->selectedBytesView();
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }

private:
    QPointer<const TTextBox> box_;
};

// QScintilla's own accessible text converts each caret position and each
// edit's position into a character offset by counting the characters from
// the start of the text, on every caret move and every edit: seconds for a
// box of hundreds of megabytes. The box is offered to assistive technology
// as a plain editable text widget instead.
QAccessibleInterface* PlainAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TTextBox") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

} // namespace

TTextBox::TTextBox(QWidget* parent) : QsciScintilla(parent) {
    static const bool accessibleInstalled = (QAccessible::installFactory(PlainAccessible), true);
    Q_UNUSED(accessibleInstalled);
    useUnstyledDocument();
    setUtf8(true);
    setMargins(0);
    setFolding(NoFoldStyle);
    setWrapMode(WrapNone);
    setEolMode(EolWindows);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    // The horizontal range follows the longest line instead of a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    applyLook();
    applyViewSettings();
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &TTextBox::reportEditsOnce);
    connect(this, &QsciScintilla::selectionChanged, this, &TTextBox::dropLazyPrimarySelection);
}

void TTextBox::applyViewSettings() {
    // Only the notices that come before an edit: the component's handling
    // of the notice after one converts the edit's position into a
    // character count from the start of the text, and copies the text it
    // brought.
    SendScintilla(SCI_SETMODEVENTMASK,
                  static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
    // The component lays out a whole line to draw any of it, which for a
    // line of megabytes takes a second or more; keeping the layouts of the
    // lines on screen lets scrolling along them and edits of other lines
    // draw without laying them out again (a page of 0.2 MB lines scrolled
    // sideways: 47 ms instead of 1.9 s). Keeping every line's layout
    // instead would hold six bytes per character of every line visited.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
}

void TTextBox::reportEditsOnce() {
    // The notice comes before the edit is made, so textChanged follows it:
    // from the event loop, once for all edits of one user action, or at
    // once where the box makes the edit itself.
    if (editsToReport_)
        return;
    editsToReport_ = true;
    QMetaObject::invokeMethod(this, &TTextBox::reportEdits, Qt::QueuedConnection);
}

void TTextBox::reportEdits() {
    if (!editsToReport_)
        return;
    editsToReport_ = false;
    emit textChanged();
}

void TTextBox::keyPressEvent(QKeyEvent* event) {
    const bool toEnd = event == QKeySequence::SelectEndOfDocument;
    if (event == QKeySequence::SelectAll)
        selectAll();
    else if ((toEnd || event == QKeySequence::SelectStartOfDocument) && plainSelection()) {
        // The selection to an end of the text can be most of it: the same
        // lazy claim as select all.
        selectLazily(toEnd ? SendScintilla(SCI_GETLENGTH) : 0, SendScintilla(SCI_GETANCHOR));
        SendScintilla(SCI_SCROLLCARET);
    } else if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::Cut)
        cut();
    else
        return QsciScintilla::keyPressEvent(event);
    event->accept();
}

bool TTextBox::plainSelection() const {
    return SendScintilla(SCI_GETSELECTIONS) == 1 && SendScintilla(SCI_SELECTIONISRECTANGLE) == 0;
}

std::string_view TTextBox::selectedBytesView() const {
    if (!plainSelection())
        return {};
    const auto start = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONEND));
    return bytesView().substr(start, end - start);
}

void TTextBox::copy() {
    // The component's own copy takes the selection three times over and the
    // clipboard keeps it as UTF-16, twice its size; here the clipboard
    // holds the bytes once.
    if (!plainSelection())
        return QsciScintilla::copy();
    const std::string_view bytes = selectedBytesView();
    if (bytes.empty())
        return;
    QApplication::clipboard()->setMimeData(
        toMimeData(QByteArray(bytes.data(), qsizetype(bytes.size())), false));
}

QMimeData* TTextBox::toMimeData(const QByteArray& text, bool rectangular) const {
    // A rectangular selection keeps the component's mark of one.
    if (rectangular)
        return QsciScintilla::toMimeData(text, rectangular);
    auto* data = new QMimeData;
    data->setData(PlainText, text);
    return data;
}

void TTextBox::cut() {
    if (!plainSelection())
        return QsciScintilla::cut();
    if (isReadOnly() || selectedBytesView().empty())
        return;
    copy();
    removeSelectedText();
}

void TTextBox::selectAll(bool select) {
    if (!select)
        return QsciScintilla::selectAll(false);
    selectLazily(SendScintilla(SCI_GETLENGTH), 0);
}

void TTextBox::selectLazily(long caret, long anchor) {
    // The component's own selecting claims the X primary selection with a
    // copy of the selected text, made three times over; setting the range
    // this way claims nothing, and the box claims it lazily itself.
    SendScintilla(SCI_SETSELECTION, static_cast<unsigned long>(caret), anchor);
    emit QSCN_SELCHANGED(caret != anchor);
    QClipboard* clipboard = QApplication::clipboard();
    if (caret != anchor && clipboard->supportsSelection())
        clipboard->setMimeData(new TLazySelection(*this), QClipboard::Selection);
}

void TTextBox::dropLazyPrimarySelection() {
    // A lazy primary selection would read whatever is selected when asked;
    // once the selection is gone, so is the claim, as other X programs do.
    if (hasSelectedText())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection() &&
        dynamic_cast<const TLazySelection*>(clipboard->mimeData(QClipboard::Selection)))
        clipboard->clear(QClipboard::Selection);
}

void TTextBox::useUnstyledDocument() {
    // Without a lexer every character has the default style, so the style
    // byte Scintilla keeps per text byte would only double the memory of a
    // large output. The document options are fixed when a document is made,
    // hence a new one, taken before any document setting is applied. The
    // view holds the only reference once ours is released; QScintilla's own
    // record of the first document is used only for sharing documents
    // between views, which this box never does.
    // (QScintilla returns pointers as long, which holds one on this LP64
    // platform.)
    void* const document = reinterpret_cast<void*>(static_cast<std::intptr_t>(
        SendScintilla(SCI_CREATEDOCUMENT, 0UL, long{SC_DOCUMENTOPTION_STYLES_NONE})));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
}

void TTextBox::applyLook() {
    const QPalette& colours = palette();
    // No lexer: the default font and colours are those of every character.
    QsciScintilla::setFont(font());
    setColor(colours.color(QPalette::Text));
    setPaper(colours.color(QPalette::Base));
    setCaretForegroundColor(colours.color(QPalette::Text));
    setSelectionForegroundColor(colours.color(QPalette::HighlightedText));
    setSelectionBackgroundColor(colours.color(QPalette::Highlight));
}

void TTextBox::changeEvent(QEvent* event) {
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        applyLook();
}

bool TTextBox::focusNextPrevChild(bool next) {
    // Skips Scintilla's override, which keeps Tab for itself.
    return QAbstractScrollArea::focusNextPrevChild(next);
}

std::string TTextBox::textBytes() const {
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    if (length == 0)
        return {};
    const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return std::string(bytes, length);
}

std::string_view TTextBox::bytesView() const {
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    if (length == 0)
        return {};
    // The pointer is to the document's buffer, made contiguous for it.
    return {static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER)), length};
}

void TTextBox::setTextBytes(std::string_view bytes) {
    SendScintilla(SCI_CLEARALL);
    appendBytes(bytes);
    reportEdits();
}

void TTextBox::appendBytes(std::string_view bytes) {
    if (bytes.empty())
        return;
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
    // Scintilla turns a failed allocation into a status instead of letting
    // it through; the caller learns of it the usual way.
    if (SendScintilla(SCI_GETSTATUS) == SC_STATUS_BADALLOC) {
        SendScintilla(SCI_SETSTATUS, SC_STATUS_OK);
        throw std::bad_alloc();
    }
    reportEdits();
}

void TTextBox::moveEditRoomToCaret() {
    // The document keeps its free room at the last edit; after a fill at
    // the end, the user's first edit near the caret (at the top) would move
    // the whole text to make room there. Moving it now, once, as part of
    // the fill keeps every edit after it to the distance from that one.
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long length = SendScintilla(SCI_GETLENGTH);
    if (caret >= length)
        return;
    SendScintilla(SCI_INSERTTEXT, static_cast<uintptr_t>(caret), " ");
    SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(caret), 1L);
}

void TTextBox::clearText() {
    const TProgramEdits programEdits(*this);
    SendScintilla(SCI_CLEARALL);
}

void TTextBox::reserveForAppend(std::size_t bytes) {
    // The box takes a new allocation when the room left is not larger than
    // an insertion, hence one byte more; and room for the user's first
    // edits, which would otherwise copy the whole text into a larger one.
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(length + bytes + 1 + EditRoom));
    if (SendScintilla(SCI_GETSTATUS) == SC_STATUS_BADALLOC) {
        SendScintilla(SCI_SETSTATUS, SC_STATUS_OK);
        throw std::bad_alloc();
    }
}

TTextBox::TProgramEdits::TProgramEdits(TTextBox& box)
    : box_(box), collecting_(box.SendScintilla(SCI_GETUNDOCOLLECTION) != 0),
      eventMask_(box.SendScintilla(SCI_GETMODEVENTMASK)), length_(box.SendScintilla(SCI_GETLENGTH)),
      updatesEnabled_(box.updatesEnabled()) {
    box_.setUpdatesEnabled(false);
    box_.SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    box_.SendScintilla(SCI_EMPTYUNDOBUFFER);
    box_.SendScintilla(SCI_SETMODEVENTMASK, 0);
}

TTextBox::TProgramEdits::~TProgramEdits() {
    if (box_.SendScintilla(SCI_GETLENGTH) != length_)
        box_.moveEditRoomToCaret();
    box_.SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask_));
    box_.SendScintilla(SCI_EMPTYUNDOBUFFER);
    box_.SendScintilla(SCI_SETUNDOCOLLECTION, collecting_ ? 1 : 0);
    // Enabling updates asks for one repaint of the whole box.
    box_.setUpdatesEnabled(updatesEnabled_);
    if (box_.SendScintilla(SCI_GETLENGTH) != length_)
        emit box_.textChanged();
}
