// The progress bar: its percentage text and the rules for maximum and
// position.
#include "controls/ProgressBar.h"
#include "ModalCloser.h"

#include <QPaintEvent>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {
// Counts the paints that actually happen.
class TCountingBar : public TProgressBar {
public:
    // Tests note this count once the bar has settled and then compare differences, as the number
    // of first paints depends on the platform.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        TProgressBar::paintEvent(event);
    }
};
} // namespace

// The tests of text, maximum and position use a bar that is never shown. The paint tests show a
// TCountingBar, change it, call repaintIfChanged() and compare the paint count at once, without
// running the event loop, so the paint has to happen inside that call.
class TestProgressBar : public QObject {
    Q_OBJECT
private slots:
    void startsEmptyOf100();
    void percentText_data();
    void percentText();
    void newMaximumRules_data();
    void newMaximumRules();
    void positionIsClamped();
    void clearKeepsTheMaximum();
    void repaintsOnlyWhenTheLookChanges();
    void paintsOncePerLookOnTheWayUp_data();
    void paintsOncePerLookOnTheWayUp();
    void repaintsWhenGoingBack();
    void repaintsAfterAResize();
    void repaintsAfterANewMaximum();
};

namespace {
// What the bar shows at a position, worked out on its own: the percentage
// rounded halves to even, and the filled pixels of the inner width.
struct TLook {
    long long percent;
    long long filled;
    // A repaint is due when either member differs, so both take part in the comparison.
    bool operator==(const TLook&) const = default;
};

// Works in whole numbers to keep the halves exact. Position 3 of 200 gives 300 / 200 = 1 with rest
// 100; twice the rest equals max and 1 is odd, so the result is 2. Position 1 gives 0 with the
// same rest, and 0 is even, so it stays 0.
TLook LookAt(long long position, long long max, long long inner) {
    // Both products must fit in 64 bits and max must be above zero. The tests that come here use
    // at most a million steps.
    const long long hundredfold = position * 100;
    long long percent = hundredfold / max;
    const long long twiceRest = (hundredfold % max) * 2;
    if (twiceRest > max || (twiceRest == max && percent % 2 == 1))
        ++percent;
    return {std::min(percent, 100LL), position * inner / max};
}

// A shown bar with its first paint done.
void ShowBar(TCountingBar& bar, int width, qint64 max) {
    bar.resize(width, 20);
    bar.setMax(max);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Handles paints still queued from showing the bar, which would otherwise be counted against
    // the test's own steps.
    QCoreApplication::processEvents();
}
} // namespace

void TestProgressBar::startsEmptyOf100() {
    TProgressBar bar;
    QCOMPARE(bar.position(), qint64(0));
    QCOMPARE(bar.max(), qint64(100));
    QCOMPARE(bar.percentText(), QString("0 %"));
}

void TestProgressBar::percentText_data() {
    QTest::addColumn<qint64>("max");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(100) << qint64(0) << "0 %";
    QTest::newRow("full") << qint64(100) << qint64(100) << "100 %";
    QTest::newRow("one of 254") << qint64(254) << qint64(1) << "0 %";
    QTest::newRow("half rounds down to even") << qint64(200) << qint64(1) << "0 %";
    QTest::newRow("half rounds up to even") << qint64(200) << qint64(3) << "2 %";
    QTest::newRow("12.5 to 12") << qint64(8) << qint64(1) << "12 %";
    QTest::newRow("37.5 to 38") << qint64(8) << qint64(3) << "38 %";
    QTest::newRow("99.6 to 100") << qint64(1000) << qint64(996) << "100 %";
    // The maximum is odd, so its half is cut to just below 50 % and must still round to 50.
    // Multiplying such a position by 100 would overflow 64 bits.
    QTest::newRow("huge range, exact")
        << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max() / 2 << "50 %";
    QTest::newRow("huge range, full")
        << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max() << "100 %";
}

void TestProgressBar::percentText() {
    QFETCH(qint64, max);
    QFETCH(qint64, position);
    QFETCH(QString, text);
    TProgressBar bar;
    bar.setMax(max);
    bar.setPosition(position);
    QCOMPARE(bar.percentText(), text);
}

void TestProgressBar::newMaximumRules_data() {
    QTest::addColumn<qint64>("requested");
    QTest::addColumn<qint64>("taken");
    QTest::newRow("greater than the minimum") << qint64(254) << qint64(254);
    QTest::newRow("one") << qint64(1) << qint64(1);
    QTest::newRow("same") << qint64(100) << qint64(100);
    // A refused maximum leaves the former one in place, here the default of 100; it is not raised
    // to 1.
    QTest::newRow("zero is refused") << qint64(0) << qint64(100);
    QTest::newRow("negative is refused") << qint64(-5) << qint64(100);
    QTest::newRow("beyond 32 bits") << qint64(3000000000) << qint64(3000000000);
}

void TestProgressBar::newMaximumRules() {
    QFETCH(qint64, requested);
    QFETCH(qint64, taken);
    TProgressBar bar;
    bar.setMax(requested);
    QCOMPARE(bar.max(), taken);
}

void TestProgressBar::positionIsClamped() {
    TProgressBar bar;
    bar.setPosition(150);
    QCOMPARE(bar.position(), qint64(100));
    bar.setPosition(-3);
    QCOMPARE(bar.position(), qint64(0));
    bar.setPosition(80);
    // Lowering the maximum below the position pulls the position down with it, from 80 to 50.
    bar.setMax(50);
    QCOMPARE(bar.position(), qint64(50));
}

void TestProgressBar::clearKeepsTheMaximum() {
    TProgressBar bar;
    bar.setMax(254);
    bar.setPosition(254);
    bar.clear();
    QCOMPARE(bar.position(), qint64(0));
    QCOMPARE(bar.max(), qint64(254));
    QCOMPARE(bar.percentText(), QString("0 %"));
}

void TestProgressBar::repaintsOnlyWhenTheLookChanges() {
    TCountingBar bar;
    // The inner width is 673 px, so one pixel stands for about 1486 of the million steps, and the
    // text first changes after half a percent, at 5001.
    bar.resize(675, 20);
    bar.setMax(1000000);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCoreApplication::processEvents();
    const int before = bar.paints;

    // 1000 steps within the first 1 % and below one pixel: nothing changes.
    for (qint64 position = 1; position <= 1000; ++position) {
        bar.setPosition(position);
        bar.repaintIfChanged();
    }
    QCOMPARE(bar.paints, before);

    bar.setPosition(500000);
    bar.repaintIfChanged();
    QCOMPARE(bar.paints, before + 1);
    // Asking again without a new position must not paint: the look just painted has to be
    // remembered.
    bar.repaintIfChanged();
    QCOMPARE(bar.paints, before + 1);
}

void TestProgressBar::paintsOncePerLookOnTheWayUp_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("max");
    QTest::newRow("the window's bar, a million") << 675 << qint64(1000000);
    // With 673 inner pixels for 254 steps, each step fills at least two more pixels, so each one
    // must paint.
    QTest::newRow("fewer steps than pixels") << 675 << qint64(254);
    QTest::newRow("narrow, odd count") << 37 << qint64(99999);
    // The only step goes from empty to full, which is one change and one paint.
    QTest::newRow("one step") << 675 << qint64(1);
}

void TestProgressBar::paintsOncePerLookOnTheWayUp() {
    QFETCH(int, width);
    QFETCH(qint64, max);
    TCountingBar bar;
    ShowBar(bar, width, max);
    const int before = bar.paints;

    // The width the bar got: Windows widens a top-level window to its
    // caption's minimum (108 px under Wine), whatever was asked.
    const int inner = bar.width() - 2;
    int changes = 0;
    // ShowBar() has already painted position 0, so that look is the starting point and not a
    // change.
    TLook last = LookAt(0, max, inner);
    for (qint64 position = 1; position <= max; ++position) {
        bar.setPosition(position);
        bar.repaintIfChanged();
        const TLook look = LookAt(position, max, inner);
        if (look != last)
            ++changes;
        last = look;
        // Compared after every step rather than at the end, where a missed paint and a needless
        // one could cancel out. The failure names the first position that went wrong.
        if (bar.paints - before != changes)
            QFAIL(qPrintable(QStringLiteral("position %1: %2 paints for %3 changes")
                                 .arg(position)
                                 .arg(bar.paints - before)
                                 .arg(changes)));
    }
    QCOMPARE(bar.percentText(), QString("100 %"));
}

void TestProgressBar::repaintsWhenGoingBack() {
    TCountingBar bar;
    ShowBar(bar, 675, 1000);
    bar.setPosition(1000);
    bar.repaintIfChanged();
    const int before = bar.paints;
    // Going from full to empty changes both the text and the pixels, yet it must cost a single
    // paint.
    bar.clear();
    bar.repaintIfChanged();
    QCOMPARE(bar.paints, before + 1);
    QCOMPARE(bar.percentText(), QString("0 %"));
}

void TestProgressBar::repaintsAfterAResize() {
    TCountingBar bar;
    ShowBar(bar, 675, 1000);
    bar.setPosition(500);
    bar.repaintIfChanged();
    bar.resize(300, 20);
    // Lets the paint caused by the resize happen before the count is taken.
    QCoreApplication::processEvents();
    const int before = bar.paints;
    // Position 501 shows the same percentage but, at the new width, the
    // same pixels as 500 too: nothing to paint. The first pixel boundary
    // after it is.
    bar.setPosition(501);
    bar.repaintIfChanged();
    QCOMPARE(bar.paints, before);
    // Looks for the next change of look. At 298 inner pixels, position 500 fills 149 px, and so do
    // 501 to 503; 504 * 298 / 1000 gives 150. The text is still 50 % there, so the pixel alone
    // must cause the paint.
    qint64 position = 501;
    while (LookAt(position, 1000, 298) == LookAt(500, 1000, 298))
        ++position;
    bar.setPosition(position);
    bar.repaintIfChanged();
    QCOMPARE(bar.paints, before + 1);
}

void TestProgressBar::repaintsAfterANewMaximum() {
    TCountingBar bar;
    ShowBar(bar, 675, 1000);
    bar.setPosition(10);
    bar.repaintIfChanged();
    const int before = bar.paints;
    // The position stays at 10 while its share goes from 1 % to 50 %, so a new maximum alone must
    // count as a change of look.
    bar.setMax(20);
    bar.repaintIfChanged();
    QCOMPARE(bar.paints, before + 1);
    QCOMPARE(bar.percentText(), QString("50 %"));
}

VEMORA_GUI_TEST_MAIN(TestProgressBar)
#include "ProgressBarTest.moc"
