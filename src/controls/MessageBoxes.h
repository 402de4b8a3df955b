// The two boxes the program shows: its own message box, and the error box in
// which an error raised below a handler ends up.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class QWidget;

// A message of the program's own: modal, owned by `owner`, caption "提示",
// information icon, one OK button. Returns when the user presses OK.
void ShowMessageBox(QWidget* owner, const QString& text);

// An error raised by the platform inside a handler (a value that does not
// fit, a file that cannot be created). what() is the UTF-8 message.
class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit EPlatformError(const QString& message);
};

// The text the error box shows for `message`: a full stop is added when the
// last character sorts above it, so "...denied." and "...(Integer)" stay as
// they are.
QString ErrorBoxText(const QString& message);

// The application's error box: caption the application's title, error icon,
// one OK button, owned by the application rather than by a window.
void ShowErrorBox(const QString& message);

// Runs one event handler; an error it raises is shown in the error box and
// the program carries on with the next event.
void RunGuarded(const std::function<void()>& handler);
