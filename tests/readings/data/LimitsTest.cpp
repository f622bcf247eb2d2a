// The over-bound test of a reading against the limit state.

#include "readings/data/LimitState.h"

#include <QTest>

#include <limits>

using namespace sonmetra;

class TestLimits : public QObject
{
    Q_OBJECT

private slots:

    // Both bounds are inclusive: a value equal to either limit is in, only a strictly larger or
    // smaller one is out, and with the check switched off even 1.99 passes.
    void outOfBounds_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<float>("upper");
        QTest::addColumn<float>("lower");
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("out");
        QTest::newRow("at upper") << true << 10.0f << 2.0f << 10.0f << false;
        QTest::newRow("at lower") << true << 10.0f << 2.0f << 2.0f << false;
        QTest::newRow("above upper") << true << 10.0f << 2.0f << 10.01f << true;
        QTest::newRow("below lower") << true << 10.0f << 2.0f << 1.99f << true;
        QTest::newRow("inside") << true << 10.0f << 2.0f << 5.0f << false;
        QTest::newRow("off") << false << 10.0f << 2.0f << 1.99f << false;
        // The start-up limits must let both 0 and 655.35 through, so a fresh limit state flags
        // neither end of the readings' range.
        QTest::newRow("start-up limits, top of range")
            << true << DefaultUpperLimit << DefaultLowerLimit << 655.35f << false;
        QTest::newRow("start-up limits, zero")
            << true << DefaultUpperLimit << DefaultLowerLimit << 0.0f << false;
        QTest::newRow("equal limits, equal value") << true << 12.5f << 12.5f << 12.5f << false;
        QTest::newRow("equal limits, just below") << true << 12.5f << 12.5f << 12.49f << true;
        // "Not at or above the lower limit" also catches a value that is not a number.
        QTest::newRow("not a number")
            << true << 10.0f << 2.0f << std::numeric_limits<float>::quiet_NaN() << true;
    }

    void outOfBounds()
    {
        QFETCH(bool, on);
        QFETCH(float, upper);
        QFETCH(float, lower);
        QFETCH(float, value);
        // Braced in the order on, upper, lower; QTEST fetches the expected column "out" by name
        // and compares OutOfBounds' answer with it.
        const TLimitState limits{on, upper, lower};
        QTEST(OutOfBounds(limits, value), "out");
    }
};

QTEST_APPLESS_MAIN(TestLimits)
#include "LimitsTest.moc"
