// Qt's catalogue found or missing, the Chinese that QScintilla's context
// menu borrows from it, and the locale Qt formats in.
#include "controls/QtTranslations.h"
#include "ModalCloser.h"
#include "controls/TextBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

QString Translated(const char* context, const char* source) {
    return QCoreApplication::translate(context, source);
}

QStringList MenuEntries(TTextBox& box) {
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->text().section(u'\t', 0, 0);
    return entries;
}

// Start-up as the program does it, on a system set to German.
void StartOnAGermanSystem() {
    qputenv("LC_ALL", "de_DE.UTF-8");
    qunsetenv("LANGUAGE");
    UseChineseLocale();
}

} // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void localeIsChineseAndTheEnvironmentTheUsers();

    void missingCatalogueLeavesEnglish();
    void qtAndScintillaInChinese();
    void scintillaCatalogueOfItsOwnComesFirst();
};

void TestQtTranslations::cleanup() {
    // A translator leaves the application when it is destroyed.
    qDeleteAll(qApp->findChildren<QTranslator*>());
}

void TestQtTranslations::localeIsChineseAndTheEnvironmentTheUsers() {
    QCOMPARE(QLocale::system().name(), QStringLiteral("zh_CN"));
    QCOMPARE(QLocale::system().formattedDataSize(18), QStringLiteral("18 字节"));
    QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
    // What the C library and started programs see is the user's.
    QCOMPARE(qgetenv("LC_ALL"), QByteArray("de_DE.UTF-8"));
    QVERIFY(!qEnvironmentVariableIsSet("LANGUAGE"));
}

void TestQtTranslations::missingCatalogueLeavesEnglish() {
    QTemporaryDir empty;
    QVERIFY(empty.isValid());

    QVERIFY(!InstallQtTranslations(empty.path()));

    QCOMPARE(Translated("QPlatformTheme", "OK"), QStringLiteral("OK"));
    TTextBox box;
    QCOMPARE(MenuEntries(box).value(0), QStringLiteral("&Undo"));
}

void TestQtTranslations::qtAndScintillaInChinese() {
    QVERIFY2(InstallQtTranslations(), qPrintable(QtTranslationsFolder()));

    QCOMPARE(Translated("QPlatformTheme", "OK"), QStringLiteral("确定"));
    QCOMPARE(Translated("QFileDialog", "Save As"), QStringLiteral("另存为"));
    TTextBox box;
    QCOMPARE(MenuEntries(box), (QStringList{QStringLiteral("撤消(&U)"), QStringLiteral("重做(&R)"),
                                            QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"),
                                            QStringLiteral("粘贴(&P)"), QStringLiteral("删除"),
                                            QStringLiteral("全选")}));
    // Only QScintilla's texts are read as a line edit's.
    QCOMPARE(Translated("QDialogButtonBox", "Select All"), QStringLiteral("Select All"));
    // A text of QScintilla's that no line edit has stays English.
    QCOMPARE(Translated("QsciScintilla", "Find next"), QStringLiteral("Find next"));
}

// Stood in for by QScintilla's German catalogue under the Chinese name.
void TestQtTranslations::scintillaCatalogueOfItsOwnComesFirst() {
    const QDir system(QtTranslationsFolder());
    if (!system.exists(QStringLiteral("qscintilla_de.qm")))
        QSKIP("QScintilla's German catalogue is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::copy(system.filePath(QStringLiteral("qtbase_zh_CN.qm")),
                        folder.filePath(QStringLiteral("qtbase_zh_CN.qm"))));
    QVERIFY(QFile::copy(system.filePath(QStringLiteral("qscintilla_de.qm")),
                        folder.filePath(QStringLiteral("qscintilla_zh_CN.qm"))));

    QVERIFY(InstallQtTranslations(folder.path()));

    TTextBox box;
    const QString undo = MenuEntries(box).value(0);
    QVERIFY2(undo != QStringLiteral("&Undo") && undo != QStringLiteral("撤消(&U)"),
             qPrintable(undo));
    QCOMPARE(Translated("QPlatformTheme", "OK"), QStringLiteral("确定"));
}

VEMORA_GUI_TEST_MAIN_PREPARED(TestQtTranslations, StartOnAGermanSystem)
#include "QtTranslationsTest.moc"
