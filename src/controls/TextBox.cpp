#include "controls/TextBox.h"

#include "controls/Accessible.h"
#include "controls/AccessibleTextBox.h"

#include <QAccessible>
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

} // namespace

TTextBox::TTextBox(QWidget* parent) : QsciScintilla(parent) {
    // QScintilla's own accessible text converts each caret position and each
    // edit's position into a character offset by counting the characters
    // from the start of the text, on every caret move and every edit:
    // seconds for a box of hundreds of megabytes. The box's own finds every
    // offset from the line it is on (AccessibleTextBox.h).
    InstallAccessible<TTextBox, TAccessibleTextBox>();
    useUnstyledDocument();
    setMargins(0);
    setFolding(NoFoldStyle);
    setWrapMode(WrapNone);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    // The horizontal range follows the longest line instead of a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    applyLook();
    applyViewSettings();
    news_ = std::make_unique<TTextBoxNews>(*this);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &TTextBox::reportEditsOnce);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, news_.get(),
            [this](int position, int type, const char*, int length) {
                news_->beforeEdit(type, position, length);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, news_.get(),
            [this](int updated) { news_->uiUpdated(updated); });
    connect(this, &QsciScintilla::selectionChanged, this, &TTextBox::dropLazyPrimarySelection);
}

TTextBox::~TTextBox() = default;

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
        selectLazily(toEnd ? sendDirect(SCI_GETLENGTH) : 0, sendDirect(SCI_GETANCHOR));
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
    const auto start = static_cast<std::size_t>(sendDirect(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(sendDirect(SCI_GETSELECTIONEND));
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
    selectLazily(sendDirect(SCI_GETLENGTH), 0);
}

void TTextBox::selectLazily(std::intptr_t caret, std::intptr_t anchor) {
    // The component's own selecting claims the X primary selection with a
    // copy of the selected text, made three times over; setting the range
    // this way claims nothing, and the box claims it lazily itself.
    sendDirect(SCI_SETSELECTION, static_cast<std::uintptr_t>(caret), anchor);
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
    const std::intptr_t document = sendDirect(SCI_CREATEDOCUMENT, 0, SC_DOCUMENTOPTION_STYLES_NONE);
    sendDirect(SCI_SETDOCPOINTER, 0, document);
    sendDirect(SCI_RELEASEDOCUMENT, 0, document);
    // What belongs to the document rather than the view.
    setUtf8(true);
    setEolMode(EolWindows);
}

void TTextBox::replaceBrokenDocument() {
    // The view lets go of the old document (and its memory) before it makes
    // a plain one of its own, which the unstyled one then replaces.
    sendDirect(SCI_SETDOCPOINTER, 0, 0);
    useUnstyledDocument();
}

std::intptr_t TTextBox::sendDirect(unsigned int message, std::uintptr_t wParam,
                                   std::intptr_t lParam) const {
    // QScintilla's SendScintilla carries values as long, which is 32 bits on
    // 64-bit Windows: too narrow for a pointer or a large position. Scintilla's
    // own direct call carries pointer-sized values both ways.
    using TDirectFunction =
        std::intptr_t (*)(std::intptr_t, unsigned int, std::uintptr_t, std::intptr_t);
    static const auto direct =
        reinterpret_cast<TDirectFunction>(SendScintillaPtrResult(SCI_GETDIRECTFUNCTION));
    const auto self = reinterpret_cast<std::intptr_t>(SendScintillaPtrResult(SCI_GETDIRECTPOINTER));
    return direct(self, message, wParam, lParam);
}

void TTextBox::applyLook() {
    const QPalette& colours = palette();
    // No lexer: the default font and colours are those of every character.
    QsciScintilla::setFont(font());
    // The component hands Scintilla the family in Latin-1, which turns a
    // Chinese name such as 宋体 into "??" and the box into the default face;
    // Scintilla's Qt layer reads the name back as UTF-8.
    const QByteArray family = font().family().toUtf8();
    for (const int style : {0, int(STYLE_DEFAULT)})
        SendScintilla(SCI_STYLESETFONT, style, family.constData());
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
    return std::string(bytesView());
}

std::string_view TTextBox::bytesView() const {
    const auto length = static_cast<std::size_t>(sendDirect(SCI_GETLENGTH));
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
    // An allocation that fails in the middle of the insertion leaves the
    // document counting that insertion as still under way, and it then
    // refuses every later edit, emptying included: the box would keep the
    // part filled for good. So the document goes and an empty one takes its
    // place. The failure comes through as std::bad_alloc, or, where
    // Scintilla catches it itself, as its status.
    try {
        sendDirect(SCI_APPENDTEXT, bytes.size(), reinterpret_cast<std::intptr_t>(bytes.data()));
    } catch (const std::bad_alloc&) {
        replaceBrokenDocument();
        throw;
    }
    if (SendScintilla(SCI_GETSTATUS) == SC_STATUS_BADALLOC) {
        SendScintilla(SCI_SETSTATUS, SC_STATUS_OK);
        replaceBrokenDocument();
        throw std::bad_alloc();
    }
    reportEdits();
}

void TTextBox::moveEditRoomToCaret() {
    // The document keeps its free room at the last edit; after a fill at
    // the end, the user's first edit near the caret (at the top) would move
    // the whole text to make room there. Moving it now, once, as part of
    // the fill keeps every edit after it to the distance from that one.
    const std::intptr_t caret = sendDirect(SCI_GETCURRENTPOS);
    if (caret >= sendDirect(SCI_GETLENGTH))
        return;
    sendDirect(SCI_INSERTTEXT, static_cast<std::uintptr_t>(caret),
               reinterpret_cast<std::intptr_t>(" "));
    sendDirect(SCI_DELETERANGE, static_cast<std::uintptr_t>(caret), 1);
}

void TTextBox::clearText() {
    const TProgramEdits programEdits(*this);
    SendScintilla(SCI_CLEARALL);
}

std::size_t TTextBox::lineIndexBytes() {
    return 8 + (QAccessible::isActive() ? 4 : 0);
}

void TTextBox::reserveForAppend(std::size_t bytes) {
    // The box takes a new allocation when the room left is not larger than
    // an insertion, hence one byte more; and room for the user's first
    // edits, which would otherwise copy the whole text into a larger one.
    const auto length = static_cast<std::size_t>(sendDirect(SCI_GETLENGTH));
    sendDirect(SCI_ALLOCATE, length + bytes + 1 + EditRoom);
    if (SendScintilla(SCI_GETSTATUS) == SC_STATUS_BADALLOC) {
        SendScintilla(SCI_SETSTATUS, SC_STATUS_OK);
        throw std::bad_alloc();
    }
}

TTextBox::TProgramEdits::TProgramEdits(TTextBox& box)
    : box_(box), collecting_(box.SendScintilla(SCI_GETUNDOCOLLECTION) != 0),
      eventMask_(box.SendScintilla(SCI_GETMODEVENTMASK)), length_(box.sendDirect(SCI_GETLENGTH)),
      updatesEnabled_(box.updatesEnabled()) {
    box_.news_->programEditsBegin();
    box_.setUpdatesEnabled(false);
    box_.SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    box_.SendScintilla(SCI_EMPTYUNDOBUFFER);
    box_.SendScintilla(SCI_SETMODEVENTMASK, 0);
}

TTextBox::TProgramEdits::~TProgramEdits() {
    if (box_.sendDirect(SCI_GETLENGTH) != length_)
        box_.moveEditRoomToCaret();
    box_.SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask_));
    box_.SendScintilla(SCI_EMPTYUNDOBUFFER);
    box_.SendScintilla(SCI_SETUNDOCOLLECTION, collecting_ ? 1 : 0);
    // Enabling updates asks for one repaint of the whole box.
    box_.setUpdatesEnabled(updatesEnabled_);
    if (box_.sendDirect(SCI_GETLENGTH) != length_)
        emit box_.textChanged();
    box_.news_->programEditsEnd();
}
