// Hands a web address to the desktop's "open" action, which starts the
// user's browser. Whether a browser opens is the desktop's business: the
// result is not reported.
#pragma once

#include <functional>

class QString;
class QUrl;
class QWidget;

// Opens `url`. The owner is the window the request comes from; the desktop
// services here take no owner, so it only documents the caller.
void OpenWebAddress(const QString& url, QWidget* owner);

// Replaces the desktop's open action, so tests can see the address instead
// of starting a browser. An empty hook restores the desktop's action.
void SetOpenUrlHook(std::function<void(const QUrl&)> hook);
