// Qt's own texts in the interface's language: the buttons of the message
// and error boxes, the save dialog with its replace question, and the
// context menus of the fields and text boxes are drawn by Qt and QScintilla,
// which speak the system's language unless told otherwise. The interface is
// simplified Chinese whatever the system's language, so they must be too.
//
// Start-up calls UseChineseLocale() before the application object exists and
// InstallQtTranslations() after.
#pragma once

#include <QString>

// The folder Qt's own catalogues are installed in on this machine.
QString QtTranslationsFolder();

// Installs the simplified-Chinese catalogues of Qt and QScintilla from
// `folder` into the application; called once, after the application object
// exists and before any window is made. QScintilla ships none for simplified
// Chinese: its context menu holds the same entries in the same English as a
// line edit's, so those are read from Qt's catalogue. Returns false when
// Qt's catalogue is missing; the program then runs on, with Qt's texts in
// English.
bool InstallQtTranslations(const QString& folder = QtTranslationsFolder());

// Has Qt take simplified Chinese for the system's locale, in which it writes
// the save dialog's file sizes and dates and names its file kinds. Qt reads
// the locale from the environment the first time it is asked, which this
// does with Chinese set, and keeps what it read; the environment is then put
// back, so the C library and the programs Vemora starts (the web browser)
// keep the user's. Where Qt asks the system instead (Windows), this changes
// nothing. Call it before the application object is made.
void UseChineseLocale();
