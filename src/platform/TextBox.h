// A plain multi-line text box on Scintilla: no margins, no colouring, no
// wrapping, both scroll bars, the surrounding font. Lines are separated by
// CR LF whatever was typed or pasted. The byte interface hands the document
// to the engine as it is stored: UTF-8 with CR LF.
//
// The box is made to hold hundreds of megabytes: its document keeps no
// colouring byte beside each text byte, and a program-made fill or emptying
// keeps no undo copy of the text.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TTextBox : public QsciScintilla {
    Q_OBJECT
public:
    explicit TTextBox(QWidget* parent = nullptr);

    std::string textBytes() const;
    void setTextBytes(std::string_view bytes);
    // Adds the bytes at the end of the document; the caret and the view stay.
    // Throws std::bad_alloc when the box could not get the memory, and is
    // then empty, with no undo history, ready for any edit.
    void appendBytes(std::string_view bytes);
    // Empties the box. This is not an undo step and the undo history goes
    // with it: undoing it would need a copy of everything it removed.
    void clearText();

    // Makes room for `bytes` more at the end in one allocation, so that a
    // fill in pieces does not copy the whole text each time the box grows.
    // Throws std::bad_alloc when the box could not get the memory.
    void reserveForAppend(std::size_t bytes);

    // Edits made by the program rather than the user. While one is alive the
    // box's edits are not undo steps and no copy of what they add or remove
    // is kept; the history before it is dropped as well, since its steps
    // would no longer fit the text. Nor is each edit reported on its own:
    // the per-edit notice costs time in proportion to the whole text, and
    // textChanged is sent once at the end instead.
    class TProgramEdits {
    public:
        explicit TProgramEdits(TTextBox& box);
        ~TProgramEdits();
        TProgramEdits(const TProgramEdits&) = delete;
        TProgramEdits& operator=(const TProgramEdits&) = delete;

    private:
        TTextBox& box_;
        bool collecting_;
        long eventMask_;
        std::intptr_t length_;
    };

protected:
    // Tab moves to the next control, as in any text box of a form.
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    // A Scintilla message whose values may be pointers or positions past 32
    // bits.
    std::intptr_t sendDirect(unsigned int message, std::uintptr_t wParam = 0,
                             std::intptr_t lParam = 0) const;
    void useUnstyledDocument();
    void replaceBrokenDocument();
    void applyLook();
};
