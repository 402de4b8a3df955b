// What a screen reader reads of a text box, and what it is told as the box
// changes. Qt counts text in UTF-16 code units; the box stores UTF-8. Every
// offset is found through the document's per-line index of UTF-16 starts
// (Scintilla's line character index): the line of an offset or of a byte
// position in logarithmic time, then the distance within that one line. So
// no query and no notice costs time in proportion to the whole text, only to
// the line it touches.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>

class TTextBox;

class TAccessibleTextBox : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TAccessibleTextBox(TTextBox* box);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    TTextBox& box() const;
};

// The notices a screen reader listens for: text inserted, text removed, the
// caret moved, the selection changed. They are worked out only while a
// reader is active, each from the line it touches. The component tells of
// an edit before it is made (its notice after one costs time in proportion
// to the text, see TextBox.cpp), so an edit is told once it is done: at the
// next edit's notice, or from the event loop.
class TTextBoxNews : public QObject, public QAccessible::ActivationObserver {
public:
    explicit TTextBoxNews(TTextBox& box);
    ~TTextBoxNews() override;

    // From the component's notice before an insertion or a deletion.
    void beforeEdit(int type, int position, int length);
    // From the component's notice that the caret or the selection may have
    // moved.
    void uiUpdated(int updated);
    // The program edits of TTextBox::TProgramEdits come without notices;
    // their outermost pair is told as one change of the whole text.
    void programEditsBegin();
    void programEditsEnd();

    void accessibilityActiveChanged(bool active) override;

private:
    struct TEdit {
        long position = 0;
        long length = 0;
    };

    void queueTelling();
    // Counts the index afresh where the last edit brought a CR and an LF
    // together.
    void checkLineEndJoin();
    void tellPendingEdit();
    void tellCaretAndSelection();

    TTextBox& box_;
    // The edit announced by the last notice, not yet told.
    enum class TPending { None, Insert, Remove } pending_ = TPending::None;
    int pendingPosition_ = 0;
    int pendingLength_ = 0;
    int pendingOffset_ = 0;
    QString pendingRemoved_;
    bool tellQueued_ = false;
    TEdit insertedToCheck_;
    bool joined_ = false;
    int programDepth_ = 0;
    // The UTF-16 length of the text before the program edits; -1 where it
    // is too long to be told, -2 where no reader was there to be told.
    int programOldUnits_ = -1;
    int caretOffset_ = -1;
    int selectionStart_ = -1;
    int selectionEnd_ = -1;
};
