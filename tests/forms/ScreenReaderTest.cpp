// The window as a screen reader reads it over the accessibility bus
// (tests/support/screen-reader, pyatspi as Orca uses it): the template as it
// was typed, the output's lines after a run, the caret after Ctrl+End, and
// the notice of a typed character. It needs the bus and the bridge to it,
// which run only beside with-screen-reader-bus on xcb.
#include "MainFormFixture.h"
#include "ModalCloser.h"
#include "Typing.h"

#include "controls/SpinEdit.h"
#include "controls/TextBox.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>

namespace {

const QString Reader = QStringLiteral(VEMORA_SCREEN_READER);

// Starts the reader on one question; the window answers it from the event
// loop, which runs while the reader waits.
void StartReader(QProcess& reader, const QStringList& arguments) {
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(Reader, arguments);
}

QJsonObject Answer(QProcess& reader) {
    if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 20000))
        reader.kill();
    const QList<QByteArray> lines = reader.readAllStandardOutput().trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object();
}

QJsonObject Ask(const QStringList& arguments) {
    QProcess reader;
    StartReader(reader, arguments);
    return Answer(reader);
}

// "𝄞" (U+1D11E): two UTF-16 units, four bytes.
const QString Clef = QString::fromUcs4(U"\U0001D11E", 1);

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT
    std::unique_ptr<TMainForm> form;

private slots:
    void initTestCase();
    void init() { form = ShowMainForm(); }
    void cleanup() { form.reset(); }

    void readsTheTemplateAsTyped_data();
    void readsTheTemplateAsTyped();
    void readsTheOutputLineByLine();
    void followsTheCaretToTheEnd();
    void hearsATypedCharacter();
};

void TestScreenReader::initTestCase() {
    PrepareMainFormTests();
    const bool toldToWake = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    if (!QAccessible::isActive() &&
        !(toldToWake && QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000)))
        QSKIP("no screen reader bridge on this platform");
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) != 0)
        QSKIP("no pyatspi (python3-pyatspi) to read with");
}

void TestScreenReader::readsTheTemplateAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("ASCII") << QStringLiteral("ping 192.168.1.%d");
    QTest::newRow("Chinese") << QStringLiteral("删除用户%d号");
    QTest::newRow("outside the BMP") << QStringLiteral("echo ") + Clef + QStringLiteral(" %d");
}

void TestScreenReader::readsTheTemplateAsTyped() {
    QFETCH(QString, typed);
    form->cxMemo1->setFocus(Qt::OtherFocusReason);
    TypeText(form->cxMemo1, typed);
    const QJsonObject read = Ask({"text", "命令模板"});
    QCOMPARE(read["text"].toString(), typed);
    QCOMPARE(read["count"].toInt(), typed.size());
    QCOMPARE(read["caret"].toInt(), typed.size());
}

void TestScreenReader::readsTheOutputLineByLine() {
    form->cxMemo1->setTextBytes("删除用户%d号");
    form->cxSpinEdit1->setValue(1);
    form->cxSpinEdit100->setValue(254);
    form->cxButton1->click();
    const QJsonObject read = Ask({"lines", "生成的命令", "3"});
    const QJsonArray lines = read["lines"].toArray();
    QCOMPARE(lines.size(), 3);
    // Each line is 删除用户N号 and CR LF: 7 + N's digits units.
    int start = 0;
    for (int n = 1; n <= 3; ++n) {
        const QJsonObject line = lines[n - 1].toObject();
        const QString expected = QStringLiteral("删除用户%1号\r\n").arg(n);
        QCOMPARE(line["text"].toString(), expected);
        QCOMPARE(line["start"].toInt(), start);
        QCOMPARE(line["end"].toInt(), start + expected.size());
        start += expected.size();
    }
    // 9 lines of one digit, 90 of two, 155 of three.
    QCOMPARE(read["count"].toInt(), 9 * 8 + 90 * 9 + 155 * 10);
}

void TestScreenReader::followsTheCaretToTheEnd() {
    form->cxMemo1->setTextBytes("echo " + Clef.toStdString() + " %d");
    form->cxSpinEdit100->setValue(254);
    form->cxButton1->click();
    form->cxMemo2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->cxMemo2, Qt::Key_End, Qt::ControlModifier);
    const QJsonObject read = Ask({"text", "生成的命令"});
    QVERIFY(read["count"].toInt() > 254 * 8);
    QCOMPARE(read["caret"].toInt(), read["count"].toInt());
    // Base 0: the last command is 253.
    QVERIFY(read["text"].toString().endsWith("\r\necho " + Clef + " 253\r\n"));
}

void TestScreenReader::hearsATypedCharacter() {
    form->cxMemo1->setFocus(Qt::OtherFocusReason);
    TypeText(form->cxMemo1, QStringLiteral("删除") + Clef);
    QProcess reader;
    StartReader(reader, {"listen", "命令模板"});
    QVERIFY(QTest::qWaitFor([&] { return reader.canReadLine(); }, 20000));
    QCOMPARE(reader.readLine().trimmed(), QByteArray("ready"));
    // The bridge learns of the new listener from the registry.
    QTest::qWait(500);
    QTest::keyClicks(form->cxMemo1, "x");
    const QJsonObject heard = Answer(reader);
    QCOMPARE(heard["text"].toString(), QStringLiteral("x"));
    QCOMPARE(heard["offset"].toInt(), 4);
    QCOMPARE(heard["length"].toInt(), 1);
}

VEMORA_GUI_TEST_MAIN(TestScreenReader)
#include "ScreenReaderTest.moc"
