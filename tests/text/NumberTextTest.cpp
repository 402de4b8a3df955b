// How a numeric field reads its text, one row per case.
#include "text/NumberText.h"

#include <QTest>

#include <limits>

// Lets Qt Test store an optional in a data column and fetch it again by type.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with parses by the _data suffix and runs parses once per row.
    void parses_data();
    void parses();
    void writesPlainDecimal();
};

void TestNumberText::parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("expected");
    // An empty optional stands for rejected text, which is different from a valid 0.
    const std::optional<qint64> invalid;
    const qint64 lowest = std::numeric_limits<qint64>::min();
    const qint64 highest = std::numeric_limits<qint64>::max();

    QTest::newRow("leading zeros") << "007" << std::optional<qint64>(7);
    QTest::newRow("plus sign") << "+5" << std::optional<qint64>(5);
    QTest::newRow("minus sign") << "-42" << std::optional<qint64>(-42);
    // Nothing typed counts as 0, while a lone sign or a lone point further down is rejected.
    QTest::newRow("empty is 0") << "" << std::optional<qint64>(0);
    QTest::newRow("only spaces is 0") << "   " << std::optional<qint64>(0);
    QTest::newRow("spaces around") << "  12  " << std::optional<qint64>(12);
    QTest::newRow("space after sign") << "- 1" << invalid;
    // An exponent mark without digits is dropped and the number before it stands, though another
    // trailing letter, as in "12a", makes the text invalid.
    QTest::newRow("exponent without digits") << "1e" << std::optional<qint64>(1);
    QTest::newRow("exponent sign without digits") << "1e+" << std::optional<qint64>(1);
    QTest::newRow("exponent") << "2e3" << std::optional<qint64>(2000);
    QTest::newRow("upper-case exponent") << "2E3" << std::optional<qint64>(2000);
    // Ties go to the even neighbour: 25e-1 is 2.5 and gives 2, while 35e-1 is 3.5 and gives 4.
    QTest::newRow("half rounds down to even") << "25e-1" << std::optional<qint64>(2);
    QTest::newRow("half rounds up to even") << "35e-1" << std::optional<qint64>(4);
    QTest::newRow("negative half to even") << "-25e-1" << std::optional<qint64>(-2);
    QTest::newRow("above half") << "2.51" << std::optional<qint64>(3);
    QTest::newRow("below half") << "2.49999" << std::optional<qint64>(2);
    // A look at the first dropped digit alone would take this for a tie and give 2; the later 1
    // lifts it above half.
    QTest::newRow("half with a tail") << "2.500001" << std::optional<qint64>(3);
    QTest::newRow("small fraction") << "0.05" << std::optional<qint64>(0);
    QTest::newRow("fraction only") << ".7" << std::optional<qint64>(1);
    QTest::newRow("point without fraction") << "8." << std::optional<qint64>(8);
    QTest::newRow("lone point") << "." << invalid;
    QTest::newRow("beyond 32 bits") << "3e9" << std::optional<qint64>(3000000000);
    QTest::newRow("highest") << "9223372036854775807" << std::optional<qint64>(highest);
    // The magnitude is one more than the highest value, so it does not fit a positive qint64
    // before the sign is applied.
    QTest::newRow("lowest") << "-9223372036854775808" << std::optional<qint64>(lowest);
    QTest::newRow("one past highest") << "9223372036854775808" << invalid;
    QTest::newRow("one past lowest") << "-9223372036854775809" << invalid;
    // A tie whose even neighbour is 9223372036854775808, one past the range, so rounding itself
    // causes the rejection.
    QTest::newRow("rounds past highest") << "9223372036854775807.5" << invalid;
    // Also a tie, but the even neighbour is the lower one, ending in 806, which is highest - 1.
    QTest::newRow("rounds to highest")
        << "9223372036854775806.5" << std::optional<qint64>(highest - 1);
    // Doubles of this size are 1024 apart, so a detour through one would give 9223372036854775808
    // and fall out of range.
    QTest::newRow("exact near highest, not through double")
        << "9223372036854775.801e3" << std::optional<qint64>(9223372036854775801);
    QTest::newRow("far past 64 bits") << "1e30" << invalid;
    // This is 2 to the power 64, which would wrap to 0 in unsigned 64-bit arithmetic.
    QTest::newRow("20 digits") << "18446744073709551616" << invalid;
    // Zero stays zero under whatever exponent, so the size of the exponent alone must not reject
    // the text.
    QTest::newRow("huge exponent of zero") << "0e999999999999" << std::optional<qint64>(0);
    QTest::newRow("huge negative exponent") << "5e-999999999999" << std::optional<qint64>(0);
    // Here the exponent does not fit 64 bits itself. Its sign still decides: a positive one is out
    // of range, a negative one gives 0.
    QTest::newRow("exponent past 64 bits") << "1e99999999999999999999999999" << invalid;
    QTest::newRow("negative exponent past 64 bits")
        << "1e-99999999999999999999999999" << std::optional<qint64>(0);

    // An exponent of seven digits is the first that a digit string the same
    // length can bring back into range.
    const QString millionZeros(1'000'000, '0');
    QTest::newRow("million zeros, exponent takes them away")
        << "1" + millionZeros + "e-1000000" << std::optional<qint64>(1);
    // 25 with a million zeros, shifted by 1000001 places, is 2.5, and the tie goes to 2.
    QTest::newRow("million zeros, exponent leaves a half")
        << "25" + millionZeros + "e-1000001" << std::optional<qint64>(2);
    // 999999 zeros put the 1 at decimal place 1000000, so the exponent of 1000000 makes it exactly
    // 1.
    QTest::newRow("million fraction zeros, exponent brings the digit back")
        << "0." + millionZeros.left(999'999) + "1e1000000" << std::optional<qint64>(1);
    // Five places more than needed to reach 1, hence 100000.
    QTest::newRow("million fraction zeros, exponent beyond them")
        << "0." + millionZeros.left(999'999) + "1e1000005" << std::optional<qint64>(100000);
    QTest::newRow("minus zero") << "-0" << std::optional<qint64>(0);
    QTest::newRow("letters") << "abc" << invalid;
    QTest::newRow("trailing letter") << "12a" << invalid;
    QTest::newRow("sign only") << "-" << invalid;
    QTest::newRow("two signs") << "+-1" << invalid;
    QTest::newRow("exponent alone") << "e5" << invalid;
    QTest::newRow("comma") << "1,5" << invalid;
    QTest::newRow("inner space") << "1 2" << invalid;
}

void TestNumberText::parses() {
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, expected);
    const std::optional<std::int64_t> actual = ParseNumberText(text.toStdString());
    // Checked first because a failed QCOMPARE leaves the function, so the dereference below
    // happens only when both hold a value.
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*actual, *expected);
}

void TestNumberText::writesPlainDecimal() {
    QCOMPARE(NumberToText(0), std::string("0"));
    QCOMPARE(NumberToText(-17), std::string("-17"));
    // The lowest value has no positive counterpart in 64 bits, so a writer that simply negates it
    // would overflow.
    QCOMPARE(NumberToText(std::numeric_limits<std::int64_t>::min()),
             std::string("-9223372036854775808"));
}

// Runs the tests without creating an application object. The moc file is included because the
// Q_OBJECT class lives in this source file.
QTEST_APPLESS_MAIN(TestNumberText)
#include "NumberTextTest.moc"
