#include "controls/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

#include <new>

void ShowMessageBox(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok, owner);
    box.exec();
}

EPlatformError::EPlatformError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(const QString& message) {
    // The display name falls back to the application name, which start-up
    // sets; setting a display name would make Qt append it to every title.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    ErrorBoxText(message), QMessageBox::Ok, nullptr);
    box.exec();
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::bad_alloc&) {
        ShowErrorBox(QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}
