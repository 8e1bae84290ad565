/*
 * Feeds hand-built board readings to the reading monitor and checks the texts it produces for
 * display and for the log. Each apply takes one reading plus three scale factors, for s1, s2 and
 * pot in that order, and returns the fields to show. The s1, s2 and reading counters accumulate
 * across calls until zeroS1, zeroS2, zeroPot or reset. Scaled numbers use a decimal comma and four
 * places, with a leading blank where a minus sign would go.
 */
#include "kinprotocolo/readingmonitor.h"
#include "support/stricttest.h"

#include <QtTest>

using namespace bench;

namespace {

// Leaves s3 at its default, since only s1, s2, pot and alarm matter to most cases.
BoardReading Reading(quint16 s1, quint16 s2 = 0, quint16 pot = 0, quint8 alarm = 0)
{
    BoardReading reading;
    reading.s1 = s1;
    reading.s2 = s2;
    reading.pot = pot;
    reading.alarm = alarm;
    return reading;
}

} // namespace

class TestReadingMonitor : public StrictTest
{
    Q_OBJECT

private slots:
    // s1PerGroup is only present on every tenth reading. Ten readings of 6 make a group showing
    // 60. The running count keeps growing past the group: 66 after eleven readings. With scale 2.5
    // the reading of 6 shows as 15,0000.
    void s1InGroupsOfTen()
    {
        ReadingMonitor monitor;
        MonitorDisplay shown;
        for (int i = 1; i <= 9; ++i) {
            shown = monitor.apply(Reading(6), {});
            QVERIFY(!shown.s1PerGroup);
        }
        shown = monitor.apply(Reading(6), {});
        QCOMPARE(shown.s1PerGroup.value_or(QString()), QStringLiteral("Pulsos/min: 60"));
        QCOMPARE(shown.s1Count, QStringLiteral("Pulsos: 60"));
        QCOMPARE(shown.readings, QStringLiteral("Leituras: 10"));
        shown = monitor.apply(Reading(6), {2.5, 1, 1});
        QVERIFY(!shown.s1PerGroup);
        QCOMPARE(shown.s1Count, QStringLiteral("Pulsos: 66"));
        QCOMPARE(shown.s1, QStringLiteral("6"));
        QCOMPARE(shown.s1Scaled, QStringLiteral(" 15,0000"));

        // zeroS1 clears only the pulse total. reset also restarts the reading count.
        monitor.zeroS1();
        QCOMPARE(monitor.apply(Reading(4), {}).s1Count, QStringLiteral("Pulsos: 4"));
        monitor.reset();
        QCOMPARE(monitor.apply(Reading(1), {}).readings, QStringLiteral("Leituras: 1"));
    }

    // s2 is a running sum: 10 + 15 = 25. After zeroS2, 5 scaled by 2 shows 10,0000. A raw 65535 is
    // -1 in 16 bits, so the total drops from 5 to 4.
    void s2AddsUp()
    {
        ReadingMonitor monitor;
        monitor.apply(Reading(0, 10), {});
        QCOMPARE(monitor.apply(Reading(0, 15), {1, 2, 1}).s2, QStringLiteral("25"));
        monitor.zeroS2();
        const MonitorDisplay shown = monitor.apply(Reading(0, 5), {1, 2, 1});
        QCOMPARE(shown.s2, QStringLiteral("5"));
        QCOMPARE(shown.s2Scaled, QStringLiteral(" 10,0000"));
        // Going down arrives as pulses past 16 bits.
        QCOMPARE(monitor.apply(Reading(0, 65535), {}).s2, QStringLiteral("4"));
    }

    // pot is shown relative to the value at zeroPot: 480 - 500 = -20, and scaled by 0.5 it becomes
    // -10,0000.
    void potFromItsZero()
    {
        ReadingMonitor monitor;
        QCOMPARE(monitor.apply(Reading(0, 0, 500), {}).pot, QStringLiteral("500"));
        monitor.zeroPot();
        const MonitorDisplay shown = monitor.apply(Reading(0, 0, 480), {1, 1, 0.5});
        QCOMPARE(shown.pot, QStringLiteral("-20"));
        QCOMPARE(shown.potScaled, QStringLiteral("-10,0000"));
    }

    // Alarm bit 1 lights the lower lamp and bit 2 the upper one. A value outside 0 to 3 lights
    // neither and leaves the text as it was. The raw number is shown in every case.
    void alarmLamps_data()
    {
        QTest::addColumn<int>("alarm");
        QTest::addColumn<bool>("lower");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << false << false << "Nenhum fim de curso acionado";
        QTest::newRow("lower") << 1 << true << false << "Fim de curso inferior acionado";
        QTest::newRow("upper") << 2 << false << true << "Fim de curso superior acionado";
        QTest::newRow("both") << 3 << true << true << "Ambos os fim de cursos acionados";
        QTest::newRow("unknown") << 9 << false << false << "(unchanged)";
    }
    void alarmLamps()
    {
        QFETCH(int, alarm);
        QFETCH(bool, lower);
        QFETCH(bool, upper);
        QFETCH(QString, text);
        ReadingMonitor monitor;
        const MonitorDisplay shown = monitor.apply(Reading(0, 0, 0, quint8(alarm)), {});
        QCOMPARE(shown.lowerLamp, lower);
        QCOMPARE(shown.upperLamp, upper);
        QCOMPARE(shown.alarmText.value_or(QStringLiteral("(unchanged)")), text);
        QCOMPARE(shown.alarm, QString::number(alarm));
    }

    // Each s3 value is zero-padded to four digits and never cut, so 12345 keeps all five. In the
    // log line the first column is indented four blanks, and later columns are preceded by 8 and
    // 11 blanks in turn.
    void s3WidthsAndLogLine()
    {
        BoardReading reading;
        reading.s3 = {1, 22, 333, 4444, 5, 6, 7, 8, 9, 12345};
        ReadingMonitor monitor;
        const MonitorDisplay shown = monitor.apply(reading, {});
        QCOMPARE(shown.s3[0], QStringLiteral("0001"));
        QCOMPARE(shown.s3[3], QStringLiteral("4444"));
        QCOMPARE(shown.s3[9], QStringLiteral("12345"));
        QCOMPARE(shown.s3LogLine,
                 QStringLiteral("    0001        0022           0333        4444           0005"
                                "        0006           0007        0008           0009"
                                "        12345"));
    }
};

QTEST_GUILESS_MAIN(TestReadingMonitor)
#include "test_readingmonitor.moc"
