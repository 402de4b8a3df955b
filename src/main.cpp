#include "controls/Fonts.h"
#include "controls/QtTranslations.h"
#include "forms/MainFrm.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStyle>

int main(int argc, char** argv) {
    UseChineseLocale();
    QApplication application(argc, argv);
    InstallFontSubstitutions();
    // Without the catalogue Qt's own texts stay English; the program works the same.
    InstallQtTranslations();
    // The title the taskbar and the error box show. Not the display name: Qt
    // would append that to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Vemora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vemora.png")));
    // The installed menu entry's name: Wayland desktops match the window to
    // that entry (its name and icon in the dock) only by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.Vemora"));

    MainForm = new TMainForm;
    const QRect screen = MainForm->screen()->availableGeometry();
    MainForm->move(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, MainForm->size(), screen).topLeft());
    MainForm->show();
    const int exitCode = QApplication::exec();
    delete MainForm;
    MainForm = nullptr;
    return exitCode;
}
