#include "platform/TextBox.h"

#include <QEvent>
#include <QScrollBar>

TTextBox::TTextBox(QWidget* parent) : QsciScintilla(parent) {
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

void TTextBox::setTextBytes(std::string_view bytes) {
    SendScintilla(SCI_CLEARALL);
    appendBytes(bytes);
}

void TTextBox::appendBytes(std::string_view bytes) {
    if (!bytes.empty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
}

void TTextBox::clearText() {
    SendScintilla(SCI_CLEARALL);
}
