/*
 * Turns the text into a URL and passes it to the stored hook if one is set, otherwise to
 * QDesktopServices.
 */
#include "controls/Shell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <utility>

namespace {

std::function<void(const QUrl&)>& OpenUrlHook() {
    // Built on first use, so the start-up order of other static objects does not matter.
    static std::function<void(const QUrl&)> hook;
    return hook;
}

} // namespace

void OpenWebAddress(const QString& url, QWidget* owner) {
    Q_UNUSED(owner);
    const QUrl address = QUrl::fromUserInput(url);
    if (const auto& hook = OpenUrlHook())
        hook(address);
    else
        QDesktopServices::openUrl(address);
}

void SetOpenUrlHook(std::function<void(const QUrl&)> hook) {
    OpenUrlHook() = std::move(hook);
}
