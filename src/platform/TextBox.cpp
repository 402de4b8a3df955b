#include "platform/TextBox.h"

#include <QEvent>
#include <QScrollBar>

#include <cstdint>
#include <new>

TTextBox::TTextBox(QWidget* parent) : QsciScintilla(parent) {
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
    const auto length = static_cast<std::size_t>(sendDirect(SCI_GETLENGTH));
    if (length == 0)
        return {};
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return std::string(bytes, length);
}

void TTextBox::setTextBytes(std::string_view bytes) {
    SendScintilla(SCI_CLEARALL);
    appendBytes(bytes);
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
}

void TTextBox::clearText() {
    const TProgramEdits programEdits(*this);
    SendScintilla(SCI_CLEARALL);
}

void TTextBox::reserveForAppend(std::size_t bytes) {
    // The box takes a new allocation when the room left is not larger than
    // an insertion, hence one byte more.
    const auto length = static_cast<std::size_t>(sendDirect(SCI_GETLENGTH));
    sendDirect(SCI_ALLOCATE, length + bytes + 1);
    if (SendScintilla(SCI_GETSTATUS) == SC_STATUS_BADALLOC) {
        SendScintilla(SCI_SETSTATUS, SC_STATUS_OK);
        throw std::bad_alloc();
    }
}

TTextBox::TProgramEdits::TProgramEdits(TTextBox& box)
    : box_(box), collecting_(box.SendScintilla(SCI_GETUNDOCOLLECTION) != 0),
      eventMask_(box.SendScintilla(SCI_GETMODEVENTMASK)), length_(box.sendDirect(SCI_GETLENGTH)) {
    box_.SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    box_.SendScintilla(SCI_EMPTYUNDOBUFFER);
    box_.SendScintilla(SCI_SETMODEVENTMASK, 0);
}

TTextBox::TProgramEdits::~TProgramEdits() {
    box_.SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask_));
    box_.SendScintilla(SCI_EMPTYUNDOBUFFER);
    box_.SendScintilla(SCI_SETUNDOCOLLECTION, collecting_ ? 1 : 0);
    if (box_.sendDirect(SCI_GETLENGTH) != length_)
        emit box_.textChanged();
}
