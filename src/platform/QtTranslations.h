// Qt's own texts in the interface's language: the buttons of the message
// and error boxes, the save dialog with its replace question, and the
// context menus of the fields and text boxes are drawn by Qt and QScintilla,
// which speak the system's language unless told otherwise. The interface is
// simplified Chinese whatever the system's language, so they must be too.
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
