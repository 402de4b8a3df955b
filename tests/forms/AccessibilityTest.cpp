// What a screen reader is told about every control of the main window and
// the About dialog: its role and its name, and the progress bar's value as
// a run moves it.
#include "MainFormFixture.h"
#include "ModalCloser.h"
#include "forms/AboutFrm.h"
#include "forms/AboutSettings.h"

#include "controls/LinkLabel.h"
#include "controls/ProgressBar.h"
#include "controls/Shell.h"
#include "controls/SpinEdit.h"
#include "controls/TextBox.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>

#include <map>
#include <utility>

namespace {

struct TAccessible {
    QAccessible::Role role;
    QString name;
    bool operator==(const TAccessible&) const = default;
};

using TTable = std::map<QString, TAccessible>;

// Every named widget of `window`, the window included, as a screen reader
// meets it. Qt's own parts (qt_ names, unnamed inner widgets) are left to Qt.
TTable ReadAccessible(QWidget* window) {
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    TTable table;
    for (QWidget* widget : widgets) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face)
            table[name] = {face->role(), face->text(QAccessible::Name)};
        else
            table[name] = {QAccessible::NoRole, QStringLiteral("(none)")};
    }
    return table;
}

QString Describe(const TTable& table) {
    QStringList lines;
    for (const auto& [name, seen] : table)
        lines << QStringLiteral("%1: role 0x%2, \"%3\"")
                     .arg(name, QString::number(seen.role, 16), seen.name);
    return lines.join(u'\n');
}

void CompareTables(const TTable& seen, const TTable& expected) {
    for (const auto& [name, want] : expected) {
        const auto found = seen.find(name);
        QVERIFY2(found != seen.end(), qPrintable(name + QStringLiteral(" is missing")));
        QVERIFY2(
            found->second == want,
            qPrintable(QStringLiteral("%1: role 0x%2, \"%3\"; expected role 0x%4, \"%5\"")
                           .arg(name, QString::number(found->second.role, 16), found->second.name,
                                QString::number(want.role, 16), want.name)));
    }
    // A control added to a window needs a row here.
    for (const auto& [name, found] : seen)
        QVERIFY2(
            expected.count(name) == 1,
            qPrintable(QStringLiteral("no row for %1 (%2)").arg(name, Describe({{name, found}}))));
}

TTable MainFormTable() {
    using A = QAccessible;
    TTable table{
        {"TMainForm", {A::Window, "Vemora V3.2"}},
        {"cxGroupBox1", {A::Grouping, "命令模板"}},
        {"Label1", {A::StaticText, "请输入命令模板，参数格式为：%d"}},
        {"cxMemo1", {A::EditableText, "命令模板"}},
        {"cxGroupBox2", {A::Grouping, "参数设置"}},
        {"cxGroupBox8", {A::Grouping, "命令生成："}},
        {"Label18", {A::StaticText, "命令数量："}},
        {"cxSpinEdit100", {A::SpinBox, "命令数量："}},
        {"cxMemo2", {A::EditableText, "生成的命令"}},
        {"cxProgressBar1", {A::ProgressBar, "命令生成："}},
        {"cxButton1", {A::Button, "生成命令"}},
        {"cxButton2", {A::Button, "保存结果"}},
        {"cxButton3", {A::Button, "关于"}},
        {"cxButton4", {A::Button, "退出"}},
    };
    // The five parameter boxes: box, base and step labels, then the fields
    // and options, in the numbering of the window.
    const QStringList labels{"Label2",  "Label10", "Label19", "Label20", "Label21",
                             "Label22", "Label23", "Label24", "Label25", "Label26"};
    for (int k = 1; k <= 5; ++k) {
        const QString digit = QString::number(k);
        const QString box = "参数" + digit + "：";
        table["cxGroupBox" + QString::number(k + 2)] = {A::Grouping, box};
        table[labels[2 * (k - 1)]] = {A::StaticText, "基数："};
        table[labels[2 * (k - 1) + 1]] = {A::StaticText, "步长："};
        table["cxSpinEdit" + digit] = {A::SpinBox, box + "基数："};
        table["cxSpinEdit1" + digit] = {A::SpinBox, box + "步长："};
        table["cxSpinEdit2" + digit] = {A::SpinBox, box + "重复次数："};
        table["cxSpinEdit3" + digit] = {A::SpinBox, box + "循环个数："};
        table["cxCheckBox" + digit] = {A::CheckBox, box + "启用重复次数："};
        table["cxCheckBox1" + digit] = {A::CheckBox, box + "启用循环个数："};
    }
    return table;
}

TTable AboutFormTable() {
    using A = QAccessible;
    return {
        {"TAboutForm", {A::Dialog, "关于"}},
        {"Image1", {A::Graphic, "Vemora"}},
        {"cxLabel1", {A::StaticText, "Brixel"}},
        {"cxLabel2", {A::StaticText, "Vemora"}},
        {"cxLabel3", {A::StaticText, "Version: 3.2"}},
        {"cxLabel4", {A::StaticText, AboutSettings::Copyright.toString()}},
        {"cxLabel5", {A::StaticText, "Brixel Corporation"}},
        {"cxLabel7", {A::StaticText, AboutSettings::Author.toString()}},
        {"cxLabel6", {A::Link, AboutSettings::WebAddress.toString()}},
        {"Bevel1", {A::Separator, ""}},
        {"cxButton1", {A::Button, "确定"}},
    };
}

// The value changes a screen reader would be told of.
QList<int> AnnouncedValues;

void RecordValueChanges(QAccessibleEvent* event) {
    if (event->type() == QAccessible::ValueChanged)
        AnnouncedValues << static_cast<QAccessibleValueChangeEvent*>(event)->value().toInt();
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareMainFormTests(); }
    void cleanup() { SetOpenUrlHook({}); }

    void mainFormNamesAndRoles();
    void everyControlHasANameOfItsOwn();
    void aboutFormNamesAndRoles();
    void progressBarValueIsItsPercentage();
    void progressBarTellsOfEveryNewPercentage();
    void linkOpensByItsPressAction();
};

void TestAccessibility::mainFormNamesAndRoles() {
    const auto form = ShowMainForm();
    CompareTables(ReadAccessible(form.get()), MainFormTable());
}

// A control is known to a screen reader by its name and role alone, so no
// two of a window's controls (labels and group boxes, which name them, and a
// separator line aside) may share a name.
static void CheckNamesOfTheirOwn(QWidget* window) {
    std::map<QString, QString> named; // name: the control it names
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(face);
        if (face->role() == QAccessible::StaticText || face->role() == QAccessible::Grouping ||
            face->role() == QAccessible::Separator)
            continue;
        const QString name = face->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName() + " has no name"));
        const auto [other, added] = named.emplace(name, widget->objectName());
        QVERIFY2(added, qPrintable(QStringLiteral("%1 and %2 are both \"%3\"")
                                       .arg(other->second, widget->objectName(), name)));
    }
}

// And a name never changes what the window shows.
void TestAccessibility::everyControlHasANameOfItsOwn() {
    const auto form = ShowMainForm();
    CheckNamesOfTheirOwn(form.get());
    if (QTest::currentTestFailed())
        return;
    TAboutForm about(nullptr);
    CheckNamesOfTheirOwn(&about);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form->cxCheckBox1->text(), QStringLiteral("重复次数："));
    QCOMPARE(form->cxCheckBox11->text(), QStringLiteral("循环个数："));
    QCOMPARE(form->Label2->text(), QStringLiteral("基数："));
    QCOMPARE(form->cxGroupBox8->title(), QStringLiteral("命令生成："));
}

void TestAccessibility::aboutFormNamesAndRoles() {
    TAboutForm about(nullptr);
    about.show();
    CompareTables(ReadAccessible(&about), AboutFormTable());
}

void TestAccessibility::progressBarValueIsItsPercentage() {
    const auto form = ShowMainForm();
    TProgressBar* bar = form->cxProgressBar1;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(face);
    QAccessibleValueInterface* value = face->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 100);
    QCOMPARE(value->currentValue().toInt(), 0);
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("0 %"));

    bar->setMax(254);
    bar->setPosition(127);
    QCOMPARE(value->currentValue().toInt(), 50);
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("50 %"));
    // The user cannot move it.
    QVERIFY(face->state().readOnly);
    value->setCurrentValue(10);
    QCOMPARE(bar->position(), 127);
}

// A run of 254 commands moves the bar through every percentage and back to
// 0; a screen reader hears each once, never each of the 254 moves. Qt passes
// such news on only where a screen reader bridge is running.
void TestAccessibility::progressBarTellsOfEveryNewPercentage() {
    const auto form = ShowMainForm();
    form->cxMemo1->setTextBytes("ping 192.168.1.%d");
    form->cxSpinEdit100->setValue(254);
    AnnouncedValues.clear();
    QAccessible::installUpdateHandler(&RecordValueChanges);
    const auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
    // Told to wake (with-screen-reader-bus does), the bridge does so once it
    // has reached the accessibility bus.
    const bool toldToWake = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    if (!QAccessible::isActive() &&
        !(toldToWake && QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000)))
        QSKIP("no screen reader bridge on this platform");

    form->cxButton1->click();
    QTest::qWait(50); // the bar's return to 0 shows with the next paint

    QList<int> expected;
    for (int percent = 1; percent <= 100; ++percent)
        expected << percent;
    expected << 0;
    QCOMPARE(AnnouncedValues, expected);
}

void TestAccessibility::linkOpensByItsPressAction() {
    QList<QUrl> opened;
    SetOpenUrlHook([&](const QUrl& url) { opened << url; });
    TAboutForm about(nullptr);
    about.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(about.cxLabel6);
    QVERIFY(face && face->actionInterface());
    QCOMPARE(face->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});

    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    QCOMPARE(opened, QList<QUrl>{QUrl(AboutSettings::WebAddress.toString())});
    QVERIFY(about.isVisible());
}

VEMORA_GUI_TEST_MAIN(TestAccessibility)
#include "AccessibilityTest.moc"
