/*
 * Checks the speed set-point, kept as a division count from 0 to 4000 and shown in divisions and
 * in three units: V, Hz and km/h. A new set-point starts at 4000 divisions, which is 10 V, 200 Hz
 * and 40 km/h. Each entry, arrow press, multiplier change or stop returns a SpeedChange with an
 * error text, whether to send, and the texts to reshow; an absent text leaves the box as it is.
 * Unit values take a decimal comma and accept a point only as the thousands separator of the box's
 * own format.
 */
#include "board/speedsetpoint.h"
#include "support/stricttest.h"

#include <QtTest>

using namespace bench;

namespace {

// Range errors append the maximum in the format of the box that was typed in.
const QString RangeText = QStringLiteral("Erro: Valor fora da faixa permitida. Mín=0 / Máx=");

// Maps an absent text to a marker, so data rows can expect "(unchanged)".
QString Text(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("(unchanged)"));
}

} // namespace

class TestSpeedSetPoint : public StrictTest
{
    Q_OBJECT

private slots:
    void divisionsFromValue_data()
    {
        // Divisions are round(value × 4000) integer-divided by round(4000 / multiplier). For
        // example, 10 V at 300 gives 40000 div 13 = 3076, and 200 Hz at 20 gives 800000 div 200 =
        // 4000.
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<int>("divisions");
        QTest::newRow("10 V at 400") << 10.0 << 400.0 << 4000;
        QTest::newRow("5 V at 400") << 5.0 << 400.0 << 2000;
        QTest::newRow("10 V at 300: integer division") << 10.0 << 300.0 << 3076;
        QTest::newRow("200 Hz at 20") << 200.0 << 20.0 << 4000;
        QTest::newRow("0") << 0.0 << 100.0 << 0;
        // round(53333.2) div round(13.33) = 4102: the set-point stops at 4000.
        QTest::newRow("top of the range at 300") << 13.3333 << 300.0 << 4000;
    }
    void divisionsFromValue()
    {
        QFETCH(double, value);
        QFETCH(double, multiplier);
        QFETCH(int, divisions);
        QCOMPARE(int(DivisionsFromValue(value, multiplier)), divisions);
    }

    void readUnitText_data()
    {
        // Returns no number unless the text is a plain decimal-comma number, or matches the box's
        // own format exactly, thousands point included. V and km/h show five decimals and Hz shows
        // four, so the Hz text with five decimals is refused.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number"); // -1: not a number
        QTest::newRow("decimal comma") << int(SpeedUnit::Kmh) << "2,5" << 2.5;
        QTest::newRow("blanks around") << int(SpeedUnit::Hz) << " 0,0500" << 0.05;
        QTest::newRow("decimal point") << int(SpeedUnit::Kmh) << "2.5" << -1.0;
        QTest::newRow("typed thousands") << int(SpeedUnit::V) << "1.000" << -1.0;
        QTest::newRow("the box's own text") << int(SpeedUnit::Kmh) << "1.000,00000" << 1000.0;
        QTest::newRow("Hz shows four decimals") << int(SpeedUnit::Hz) << "1.000,0000" << 1000.0;
        QTest::newRow("not how Hz shows it") << int(SpeedUnit::Hz) << "1.000,00000" << -1.0;
        QTest::newRow("separator misplaced") << int(SpeedUnit::V) << "10.00,00000" << -1.0;
        QTest::newRow("letters") << int(SpeedUnit::V) << "abc" << -1.0;
    }
    void readUnitText()
    {
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(ReadUnitText(SpeedUnit(unit), text).value_or(-1), number);
    }

    void enterDivisions_data()
    {
        // Every row starts from 3000 divisions. Out-of-range input gives the range error, sends
        // nothing and keeps 3000. Text that is not an integer gives no error: it reshows and sends
        // the current set-point. Blanks around a number are ignored.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<QString>("shown");
        QTest::newRow("in range") << "2000"
                                  << "" << 2000 << "2000";
        QTest::newRow("4000") << "4000"
                              << "" << 4000 << "4000";
        QTest::newRow("4001") << "4001" << RangeText + "4000" << 3000 << "(unchanged)";
        // Out of range is refused, never taken modulo 16 bits.
        QTest::newRow("65537") << "65537" << RangeText + "4000" << 3000 << "(unchanged)";
        QTest::newRow("69536") << "69536" << RangeText + "4000" << 3000 << "(unchanged)";
        QTest::newRow("-1") << "-1" << RangeText + "4000" << 3000 << "(unchanged)";
        QTest::newRow("-65535") << "-65535" << RangeText + "4000" << 3000 << "(unchanged)";
        QTest::newRow("past an int") << "99999999999" << RangeText + "4000" << 3000 << "(unchanged)";
        QTest::newRow("0") << " 0 "
                           << "" << 0 << "0";
        QTest::newRow("not a number keeps the set-point") << "abc"
                                                          << "" << 3000 << "3000";
        QTest::newRow("a decimal keeps the set-point") << "12,5"
                                                       << "" << 3000 << "3000";
    }
    void enterDivisions()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(int, divisions);
        QFETCH(QString, shown);
        SpeedSetPoint speed;
        speed.setDivisions(3000);
        const SpeedChange change = speed.enterDivisions(typed);
        QCOMPARE(change.error, error);
        // Sending goes exactly with the absence of an error.
        QCOMPARE(change.send, error.isEmpty());
        QCOMPARE(int(speed.divisions()), divisions);
        QCOMPARE(Text(change.divisionsText), shown);
    }

    void divisionsShownInEveryUnit()
    {
        SpeedSetPoint speed;
        SpeedChange change = speed.enterDivisions(QStringLiteral("2000"));
        QCOMPARE(Text(change.unitText(SpeedUnit::V)), QStringLiteral("5,00000"));
        QCOMPARE(Text(change.unitText(SpeedUnit::Hz)), QStringLiteral("100,0000"));
        QCOMPARE(Text(change.unitText(SpeedUnit::Kmh)), QStringLiteral("20,00000"));
        QCOMPARE(speed.value(SpeedUnit::Hz), 100.0);
    }

    void enterUnit_data()
    {
        // Every row starts from 4000 divisions. Refused or unreadable input leaves the set-point
        // at 4000. A km/h value of 10 gives round(40000) div round(40) = 1000 divisions.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<QStringList>("shown"); // V, Hz, km/h boxes
        QTest::newRow("V 5") << int(SpeedUnit::V) << "5"
                             << "" << 2000 << QStringList{"5,00000", "100,0000", "20,00000"};
        QTest::newRow("V above 10") << int(SpeedUnit::V) << "10,5" << RangeText + "10,00000" << 4000
                                    << QStringList{"(unchanged)", "(unchanged)", "(unchanged)"};
        QTest::newRow("Hz above 200") << int(SpeedUnit::Hz) << "200,01" << RangeText + "200,0000" << 4000
                                      << QStringList{"(unchanged)", "(unchanged)", "(unchanged)"};
        QTest::newRow("km/h below 0") << int(SpeedUnit::Kmh) << "-1" << RangeText + "40,0000" << 4000
                                      << QStringList{"(unchanged)", "(unchanged)", "(unchanged)"};
        QTest::newRow("km/h 10") << int(SpeedUnit::Kmh) << "10"
                                 << "" << 1000 << QStringList{"2,50000", "50,0000", "10,00000"};
        QTest::newRow("not a number keeps the value")
            << int(SpeedUnit::Hz) << "x"
            << "" << 4000 << QStringList{"10,00000", "200,0000", "40,00000"};
        // A decimal point typed by habit is not a thousands separator: 2.5 km/h is never 25.
        QTest::newRow("point typed for a decimal is not a number")
            << int(SpeedUnit::Kmh) << "2.5"
            << "" << 4000 << QStringList{"10,00000", "200,0000", "40,00000"};
        QTest::newRow("typed thousands are not a number")
            << int(SpeedUnit::V) << "1.000"
            << "" << 4000 << QStringList{"10,00000", "200,0000", "40,00000"};
        QTest::newRow("point and comma typed are not a number")
            << int(SpeedUnit::Hz) << "1.5,0"
            << "" << 4000 << QStringList{"10,00000", "200,0000", "40,00000"};
    }
    void enterUnit()
    {
        QFETCH(int, unit);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(int, divisions);
        QFETCH(QStringList, shown);
        SpeedSetPoint speed;
        SpeedChange change = speed.enterUnit(SpeedUnit(unit), typed);
        QCOMPARE(change.error, error);
        QCOMPARE(int(speed.divisions()), divisions);
        QCOMPARE((QStringList{Text(change.unitText(SpeedUnit::V)), Text(change.unitText(SpeedUnit::Hz)),
                              Text(change.unitText(SpeedUnit::Kmh))}),
                 shown);
    }

    // The set-point starts at 4000 divisions. For V one division is 10/4000 = 0.0025 V and for Hz
    // it is 200/4000 = 0.05 Hz. An arrow therefore moves 5 V to 5,00250 and 2001 divisions, and an
    // Hz arrow down brings it back to 100,0000 and 2000. At 0 km/h the down arrow changes nothing.
    void unitArrows()
    {
        SpeedSetPoint speed; // 10 V, the maximum at 400
        for (bool up : {true, false}) {
            const SpeedChange atTop = speed.stepUnit(SpeedUnit::V, up);
            QVERIFY(!atTop.send);
            QVERIFY(!atTop.unitText(SpeedUnit::V) && !atTop.divisionsText);
        }

        speed.enterUnit(SpeedUnit::V, QStringLiteral("5"));
        SpeedChange up = speed.stepUnit(SpeedUnit::V, true);
        QCOMPARE(Text(up.unitText(SpeedUnit::V)), QStringLiteral("5,00250"));
        QCOMPARE(Text(up.divisionsText), QStringLiteral("2001"));
        QVERIFY(up.send);
        SpeedChange down = speed.stepUnit(SpeedUnit::Hz, false);
        QCOMPARE(Text(down.unitText(SpeedUnit::Hz)), QStringLiteral("100,0000"));
        QCOMPARE(int(speed.divisions()), 2000);

        speed.enterUnit(SpeedUnit::Kmh, QStringLiteral("0"));
        SpeedChange atZero = speed.stepUnit(SpeedUnit::Kmh, false);
        QVERIFY(!atZero.unitText(SpeedUnit::Kmh));
        QCOMPARE(int(speed.divisions()), 0);
    }

    void valuesWithThousandsReadBack()
    {
        SpeedSetPoint speed;
        // With multiplier 1 one division is 1 km/h, and values past 999 show a thousands point.
        speed.setMultiplier(SpeedUnit::Kmh, 1); // maximum 4000 km/h, shown "4.000,00000"
        speed.setDivisions(1000);
        speed.setValue(SpeedUnit::Kmh, 1000);
        const SpeedChange up = speed.stepUnit(SpeedUnit::Kmh, true);
        QCOMPARE(Text(up.unitText(SpeedUnit::Kmh)), QStringLiteral("1.001,00000"));
        QCOMPARE(speed.value(SpeedUnit::Kmh), 1001.0);

        // Enter on the box's own text reads it back; the same digits typed otherwise do not.
        QVERIFY(speed.enterUnit(SpeedUnit::Kmh, QStringLiteral("1.001,00000")).error.isEmpty());
        QCOMPARE(speed.value(SpeedUnit::Kmh), 1001.0);
        QCOMPARE(int(speed.divisions()), 1001);
        const SpeedChange typed = speed.enterUnit(SpeedUnit::Kmh, QStringLiteral("2.000"));
        QCOMPARE(Text(typed.unitText(SpeedUnit::Kmh)), QStringLiteral("1.001,00000"));
        QCOMPARE(int(speed.divisions()), 1001);
    }

    void divisionArrowsStayInRange()
    {
        SpeedSetPoint speed;
        // The arrows stop at 4000 and 0. Unreadable text steps from the set-point: 13, which the
        // previous line left, becomes 14.
        QCOMPARE(Text(speed.stepDivisions(QStringLiteral("4000"), 1).divisionsText), QStringLiteral("4000"));
        QCOMPARE(Text(speed.stepDivisions(QStringLiteral("0"), -1).divisionsText), QStringLiteral("0"));
        QCOMPARE(Text(speed.stepDivisions(QStringLiteral("12"), 1).divisionsText), QStringLiteral("13"));
        QCOMPARE(Text(speed.stepDivisions(QStringLiteral("?"), 1).divisionsText), QStringLiteral("14"));
        // A typed number out of range is refused, not taken as the nearest end of the range.
        for (const char* typed : {"69536", "-5"}) {
            const SpeedChange change = speed.stepDivisions(QString::fromLatin1(typed), 1);
            QCOMPARE(change.error, RangeText + "4000");
            QVERIFY(!change.send && !change.divisionsText);
            QCOMPARE(int(speed.divisions()), 14);
        }
    }

    // One arrow press moves the shown value one step of its unit and the set-point one division,
    // also after the multiplier changed or when the value does not give the set-point.
    void unitArrowsFromTheSetPoint_data()
    {
        // The km/h value changes by one division's worth of the current multiplier, starting from
        // the set-point and not from the shown or loaded value. At 200, 1000 divisions show 5 km/h
        // and one step adds 20/4000 = 0.005. At 50, 1000 divisions show 20 km/h and one step takes
        // off 0.02.
        QTest::addColumn<double>("multiplier");  // the km/h box's, changed at 1000 divisions (10 km/h)
        QTest::addColumn<double>("loadedValue"); // -1: none; else the km/h value as read from a file
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<int>("divisions");
        QTest::newRow("doubled, up") << 200.0 << -1.0 << true << "5,00000"
                                     << "5,00500" << 1001;
        QTest::newRow("halved, down") << 50.0 << -1.0 << false << "20,00000"
                                      << "19,98000" << 999;
        QTest::newRow("unchanged, up") << 100.0 << -1.0 << true << "10,00000"
                                       << "10,01000" << 1001;
        QTest::newRow("a file's value off the set-point, up") << 100.0 << 30.0 << true << "10,00000"
                                                              << "10,01000" << 1001;
        QTest::newRow("a file's value past the top, down") << 100.0 << 45.0 << false << "10,00000"
                                                           << "9,99000" << 999;
    }
    void unitArrowsFromTheSetPoint()
    {
        QFETCH(double, multiplier);
        QFETCH(double, loadedValue);
        QFETCH(bool, up);
        QFETCH(QString, shownBefore);
        QFETCH(QString, shownAfter);
        QFETCH(int, divisions);
        SpeedSetPoint speed;
        speed.enterDivisions(QStringLiteral("1000"));
        const SpeedChange changed = speed.changeMultiplier(SpeedUnit::Kmh, multiplier);
        // A multiplier change only reshows the km/h box: it neither sends nor touches divisions.
        QVERIFY(!changed.send && !changed.divisionsText);
        QCOMPARE(Text(changed.unitText(SpeedUnit::Kmh)), shownBefore);
        if (loadedValue >= 0)
            speed.setValue(SpeedUnit::Kmh, loadedValue);
        const SpeedChange step = speed.stepUnit(SpeedUnit::Kmh, up);
        QCOMPARE(Text(step.unitText(SpeedUnit::Kmh)), shownAfter);
        QCOMPARE(int(speed.divisions()), divisions);
        QVERIFY(step.send);
    }

    // The first stop sends and shows zero. A second stop, with the set-point already at 0, sends
    // nothing.
    void stopOnlyWhenRunning()
    {
        SpeedSetPoint speed;
        SpeedChange stop = speed.stop();
        QVERIFY(stop.send);
        QCOMPARE(Text(stop.divisionsText), QStringLiteral("0"));
        QCOMPARE(Text(stop.unitText(SpeedUnit::V)), QStringLiteral("0,00000"));
        QVERIFY(!speed.stop().send);
    }
};

QTEST_GUILESS_MAIN(TestSpeedSetPoint)
#include "test_speedsetpoint.moc"
