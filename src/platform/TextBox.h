// A plain multi-line text box on Scintilla: no margins, no colouring, no
// wrapping, both scroll bars, the surrounding font. Lines are separated by
// CR LF whatever was typed or pasted. The byte interface hands the document
// to the engine as it is stored: UTF-8 with CR LF.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <string>
#include <string_view>

class TTextBox : public QsciScintilla {
    Q_OBJECT
public:
    explicit TTextBox(QWidget* parent = nullptr);

    std::string textBytes() const;
    void setTextBytes(std::string_view bytes);
    // Adds the bytes at the end of the document; the caret and the view stay.
    void appendBytes(std::string_view bytes);
    void clearText();

protected:
    // Tab moves to the next control, as in any text box of a form.
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    void applyLook();
};
