#include "controls/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <optional>

namespace {

const QString Language = QStringLiteral("zh_CN");

// QScintilla's texts as Qt's line edit words them: its context menu's
// "&Undo", "Cu&t", "Select All" and the rest are, letter for letter, the
// line edit's.
class TScintillaFromQtTranslator : public QTranslator {
public:
    TScintillaFromQtTranslator(QTranslator* qt, QObject* parent) : QTranslator(parent), qt_(qt) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        // Qt's catalogue may go first when the application's translators
        // are destroyed.
        if (!qt_ || qstrcmp(context, "QsciScintilla") != 0)
            return {};
        return qt_->translate("QLineEdit", sourceText, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

private:
    QPointer<QTranslator> qt_;
};

// An environment variable set for as long as the object lives.
class TScopedVariable {
public:
    TScopedVariable(const char* name, const QByteArray& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name))
            old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~TScopedVariable() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

} // namespace

void UseChineseLocale() {
    // LC_ALL outranks every other locale variable; LANGUAGE, when it names
    // another language, would still win for some texts.
    const TScopedVariable all("LC_ALL", "zh_CN.UTF-8");
    const TScopedVariable language("LANGUAGE", "zh_CN");
    (void)QLocale::system();
}

QString QtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool InstallQtTranslations(const QString& folder) {
    QCoreApplication* application = QCoreApplication::instance();
    // Qt Widgets is all of Qt the windows use, so qtbase's catalogue is
    // enough; the qt_ catalogue would pull in those of modules never loaded.
    auto* qt = new QTranslator(application);
    if (!qt->load(QStringLiteral("qtbase_") + Language, folder)) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    QCoreApplication::installTranslator(new TScintillaFromQtTranslator(qt, application));
    // Installed last, so a catalogue of QScintilla's own, should the system
    // have one, is asked first.
    auto* scintilla = new QTranslator(application);
    if (scintilla->load(QStringLiteral("qscintilla_") + Language, folder))
        QCoreApplication::installTranslator(scintilla);
    else
        delete scintilla;
    return true;
}
