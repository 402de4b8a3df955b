// A plain multi-line text box on Scintilla: no margins, no colouring, no
// wrapping, both scroll bars, the surrounding font. Lines are separated by
// CR LF whatever was typed or pasted. The byte interface hands the document
// to the engine as it is stored: UTF-8 with CR LF.
//
// The box is made to hold hundreds of megabytes: its document keeps no
// colouring byte beside each text byte, and a program-made fill or emptying
// keeps no undo copy of the text. After a run of millions of lines an edit
// costs at most the distance from the previous one (the text between them
// moves), a caret move and its repaint only the lines on screen; select all
// copies nothing until the X primary selection is asked for, and copy makes
// the clipboard's one copy and no other. textChanged comes once an edit is
// done: from the event loop after the user's edits, at once after the
// box's own.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TTextBoxNews;

class TTextBox : public QsciScintilla {
    Q_OBJECT
public:
    explicit TTextBox(QWidget* parent = nullptr);
    ~TTextBox() override;

    std::string textBytes() const;
    // The document's own bytes, without a copy; valid until the next edit.
    std::string_view bytesView() const;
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

    // What the box's indexes of its lines take for each line of text: the
    // line starts, with the copy made while they grow, and while a screen
    // reader is active the UTF-16 start of every line as well.
    static std::size_t lineIndexBytes();

    // Edits made by the program rather than the user. While one is alive the
    // box's edits are not undo steps and no copy of what they add or remove
    // is kept; the history before it is dropped as well, since its steps
    // would no longer fit the text. Nor is each edit reported on its own:
    // the per-edit notice costs time in proportion to the whole text, and
    // textChanged is sent once at the end instead. Nor is the box repainted
    // while one is alive: a fill painting the box in between (a progress
    // bar's immediate repaint paints every pending change of the window)
    // would lay out its lines again each time.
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
        bool updatesEnabled_;
    };

    // The clipboard's text is the selection's bytes, taken once.
    void copy() override;
    void cut() override;
    // The X primary selection offers the selected text without copying it:
    // it is read from the box when another program asks for it.
    void selectAll(bool select = true) override;

    // The bytes of a single selection; empty when there is none, or when
    // it is rectangular or made of several ranges.
    std::string_view selectedBytesView() const;

protected:
    // Tab moves to the next control, as in any text box of a form.
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    // The copy, cut and select-all keys take the box's own ways above, and
    // so does selecting to the start or the end of the text.
    void keyPressEvent(QKeyEvent* event) override;
    // The component's own selections (a drag, the primary selection of a
    // range selected with the mouse or the keys) keep the bytes as they are
    // rather than a UTF-16 copy of twice their size.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

private:
    // A Scintilla message whose values may be pointers or positions past 32
    // bits.
    std::intptr_t sendDirect(unsigned int message, std::uintptr_t wParam = 0,
                             std::intptr_t lParam = 0) const;
    void useUnstyledDocument();
    void replaceBrokenDocument();
    void applyLook();
    void applyViewSettings();
    void reportEditsOnce();
    void reportEdits();
    bool plainSelection() const;
    void selectLazily(std::intptr_t caret, std::intptr_t anchor);
    void dropLazyPrimarySelection();
    void moveEditRoomToCaret();

    // The free room a fill leaves for the user's first edits.
    static constexpr std::size_t EditRoom = std::size_t{1} << 20;

    bool editsToReport_ = false;
    // What screen readers are told of the box's edits and caret; it goes
    // before the component does.
    std::unique_ptr<TTextBoxNews> news_;
};
