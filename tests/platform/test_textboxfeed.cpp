// The feed that fills a text box in large pieces: the same bytes as one
// append per line, in far fewer appends.
#include "ModalCloser.h"
#include "platform/TextBox.h"
#include "platform/TextBoxFeed.h"

#include <QSignalSpy>
#include <QTest>

#include <string>

// Compares what the feed leaves in the box with the same lines joined by hand, and counts
// textChanged signals to see how often the box was really appended to.
class TestTextBoxFeed : public QObject {
    Q_OBJECT
    std::unique_ptr<TTextBox> box;

private slots:
    void init();
    void linesEndInCrLf_data();
    void linesEndInCrLf();
    void handsOverInPieces();
    void takesALineLongerThanAPiece();
    void finishingTwiceAddsNothing();
};

void TestTextBoxFeed::init() {
    box = std::make_unique<TTextBox>();
    // Text already in the box shows that the feed adds to it and does not replace it.
    box->setTextBytes("before\r\n");
}

void TestTextBoxFeed::linesEndInCrLf_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList{} << "before\r\n";
    QTest::newRow("one") << QStringList{"ping 1"} << "before\r\nping 1\r\n";
    QTest::newRow("empty line") << QStringList{"a", "", "b"} << "before\r\na\r\n\r\nb\r\n";
    // A break inside a line is kept as content and the feed still adds its own, so "x" with CR LF
    // is followed by an empty line.
    QTest::newRow("line with its own break")
        << QStringList{"x\r\n", "y\r\n"} << "before\r\nx\r\n\r\ny\r\n\r\n";
    QTest::newRow("two bytes a character")
        << QStringList{"删除用户0号"} << "before\r\n删除用户0号\r\n";
}

void TestTextBoxFeed::linesEndInCrLf() {
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    TTextBoxFeed feed(*box);
    for (const QString& line : lines)
        feed.appendLine(line.toStdString());
    // Whatever is still waiting in the feed must be handed over before the box is read.
    feed.finish();
    QCOMPARE(box->textBytes(), text.toStdString());
}

void TestTextBoxFeed::handsOverInPieces() {
    // Two and a half pieces of text: the box sees three appends, and the
    // bytes are those of a line-by-line fill, across the piece boundaries.
    QSignalSpy appends(box.get(), &QsciScintilla::textChanged);
    std::string expected = "before\r\n";
    TTextBoxFeed feed(*box);
    // The count includes the 8 bytes of "before" and its CR LF, which never pass through the feed;
    // half a piece of slack keeps that from changing the number of appends.
    for (int j = 0; expected.size() < TTextBoxFeed::PieceBytes * 5 / 2; ++j) {
        const std::string line = "ping 192.168.1." + std::to_string(j);
        feed.appendLine(line);
        expected += line + "\r\n";
    }
    // Two full pieces have gone to the box; the remaining half waits until finish() makes it the
    // third.
    QCOMPARE(appends.count(), 2);
    feed.finish();
    QCOMPARE(appends.count(), 3);
    QVERIFY(box->textBytes() == expected);
}

void TestTextBoxFeed::takesALineLongerThanAPiece() {
    // Ten bytes more than a piece, and "a" is already waiting when it arrives: the short line must
    // still come out ahead of it, and "b" after it.
    const std::string longLine(TTextBoxFeed::PieceBytes + 10, 'x');
    TTextBoxFeed feed(*box);
    feed.appendLine("a");
    feed.appendLine(longLine);
    feed.appendLine("b");
    feed.finish();
    QVERIFY(box->textBytes() == "before\r\na\r\n" + longLine + "\r\nb\r\n");
}

void TestTextBoxFeed::finishingTwiceAddsNothing() {
    TTextBoxFeed feed(*box);
    feed.appendLine("a");
    feed.finish();
    // The first call left nothing waiting, so a second must add neither text nor a stray line end.
    feed.finish();
    QCOMPARE(box->textBytes(), std::string("before\r\na\r\n"));
}

VEMORA_GUI_TEST_MAIN(TestTextBoxFeed)
#include "test_textboxfeed.moc"
