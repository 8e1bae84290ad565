// Typing into the live panels: where the fields sit, the load's spin steps, and the typed heart
// rate through the real panel (click, type, Enter, the 240 bound, the spin buttons).

#include "evaluation/entryrules.h"
#include "evaluation/livepanels.h"
#include "evaluation/valueentry.h"
#include "store/paths.h"
#include "store/settings.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"
#include "windowrun.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Registered so that the optional types can serve as QTest data columns.
Q_DECLARE_METATYPE(std::optional<FieldPlace>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestLiveEntry : public StrictTest
{
    Q_OBJECT

private slots:
    void heartRateFieldPlace_data();
    void heartRateFieldPlace();
    void loadFieldPlace_data();
    void loadFieldPlace();
    void steppedLoad_data();
    void steppedLoad();
    void typedHeartRateThroughThePanel();
};

void TestLiveEntry::heartRateFieldPlace_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<std::optional<FieldPlace>>("place");
    // The first member is the left edge and the second the width, as typedHeartRateThroughThePanel
    // shows: "65" has its left edge at 50, and "250" at 31 with width 120.
    QTest::newRow("1") << 1 << std::optional(FieldPlace{69, 60});
    QTest::newRow("2") << 2 << std::optional(FieldPlace{50, 100});
    QTest::newRow("3") << 3 << std::optional(FieldPlace{31, 120});
    QTest::newRow("0") << 0 << std::optional<FieldPlace>();
}

void TestLiveEntry::heartRateFieldPlace()
{
    QFETCH(int, characters);
    QFETCH(std::optional<FieldPlace>, place);
    QCOMPARE(HeartRateFieldPlace(characters), place);
}

void TestLiveEntry::loadFieldPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<FieldPlace>>("place");
    // Below 10 there is no place; "10" and "99,99" share one, and "100" moves to another.
    QTest::newRow("9,99") << "9,99" << std::optional<FieldPlace>();
    QTest::newRow("10") << "10" << std::optional(FieldPlace{23, 128});
    QTest::newRow("99,99") << "99,99" << std::optional(FieldPlace{23, 128});
    QTest::newRow("100") << "100" << std::optional(FieldPlace{11, 151});
    // Only a comma is read as the decimal mark here.
    QTest::newRow("not a number") << "1.5" << std::optional<FieldPlace>();
}

void TestLiveEntry::loadFieldPlace()
{
    QFETCH(QString, text);
    QFETCH(std::optional<FieldPlace>, place);
    QCOMPARE(LoadFieldPlace(text), place);
}

void TestLiveEntry::steppedLoad_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delta");
    QTest::addColumn<std::optional<QString>>("stepped");
    // Steps of 0,10 written with two decimals. Text that is not a number starts from 0, and
    // nullopt means no step is possible.
    QTest::newRow("up") << "1,50" << 1 << std::optional<QString>(QStringLiteral("1,60"));
    QTest::newRow("up from nothing") << "abc" << 1 << std::optional<QString>(QStringLiteral("0,10"));
    QTest::newRow("up at 999,9") << "999,9" << 1 << std::optional<QString>();
    QTest::newRow("down") << "1,50" << -1 << std::optional<QString>(QStringLiteral("1,40"));
    // 0,05 less 0,10 would be -0,05, so the result stops at 0,00.
    QTest::newRow("down to 0, not below") << "0,05" << -1 << std::optional<QString>(QStringLiteral("0,00"));
    QTest::newRow("down at 0") << "0" << -1 << std::optional<QString>();
}

void TestLiveEntry::steppedLoad()
{
    QFETCH(QString, text);
    QFETCH(int, delta);
    QFETCH(std::optional<QString>, stepped);
    QCOMPARE(SteppedLoad(text, delta), stepped);
}

void TestLiveEntry::typedHeartRateThroughThePanel()
{
    QTemporaryDir root;
    QVERIFY(InstallStationPaths(StationPaths::underRoot(root.path())));
    MessageRecorder messages;
    // With this setting false, the panel offers its spin and OK buttons once collection starts, as
    // checked below.
    StationSettings::current().setAquisicaoFC(false);
    StandInDialogs dialogs;
    // Stands in for the set-up dialogs: the resting rate of 65 is shown before typing, and the age
    // of 40 sets the maximum.
    dialogs.fill = [](TDados& dados, TProtocolo& protocolo) {
        dados.Idade = 40;
        dados.FCRepouso = 65;
        protocolo = MakeProtocol(u'E', UnidKmh, 60, {8, 10});
    };
    WindowRun run(QSize(1024, 700), dialogs);
    QVERIFY(run.exposed());
    station::TfrmPrincipal& window = run.window;
    LiveEvaluation& evaluation = run.evaluation;

    LivePanels* panels = window.panels();
    ValueEntry* entry = panels->heartRateEntry();
    // Before a run a click does nothing.
    QTest::mouseClick(panels->heartRate()->value(), Qt::LeftButton);
    QVERIFY(!entry->editing());

    evaluation.NovaAvaliacaoExecute(false, false);
    QVERIFY(evaluation.collecting());
    QCOMPARE(window.GetSensorIcon(SensorHeartRate), int(SensorBlack));
    QVERIFY(entry->upButton()->isVisible() && entry->okButton()->isVisible());
    QCOMPARE(entry->upButton()->toolTip(), QStringLiteral("Aquisição Manual"));
    QCOMPARE(panels->heartRate()->value()->text(), QStringLiteral("65"));

    QTest::mouseClick(panels->heartRate()->value(), Qt::LeftButton);
    QVERIFY(entry->editing());
    QCOMPARE(entry->field()->text(), QStringLiteral("65"));
    QCOMPARE(entry->field()->selectedText(), QStringLiteral("65"));
    // Two characters put the field at the place given for 2; typing "250" over the selection gives
    // the place for 3.
    QCOMPARE(entry->field()->geometry().left(), 50);
    QTest::keyClicks(entry->field(), QStringLiteral("250"));
    QCOMPARE(entry->field()->geometry().left(), 31);
    QCOMPARE(entry->field()->geometry().width(), 120);
    // 250 is above the 240 bound: the value is refused, editing goes on, and the shown rate stays
    // 65.
    QTest::keyClick(entry->field(), Qt::Key_Return);
    QCOMPARE(messages.takeText(), QStringLiteral("A Frequência Cardíaca informada não é válida!"));
    QVERIFY(entry->editing());
    QCOMPARE(panels->heartRate()->value()->text(), QStringLiteral("65"));

    // The field still holds "250", so it is selected before being typed over.
    entry->field()->selectAll();
    QTest::keyClicks(entry->field(), QStringLiteral("144"));
    QTest::mouseClick(entry->okButton(), Qt::LeftButton);
    QVERIFY(!entry->editing());
    QVERIFY(!entry->okButton()->isEnabled());
    QCOMPARE(panels->heartRate()->value()->text(), QStringLiteral("144"));
    // The treadmill's maximum by age: 220 - 40.
    QCOMPARE(panels->percentOfMaximum()->value()->text(), QStringLiteral("80,0"));
    // Each spin button steps by 1: 144 becomes 145, and two steps down give 143.
    QTest::mouseClick(entry->upButton(), Qt::LeftButton);
    QCOMPARE(panels->heartRate()->value()->text(), QStringLiteral("145"));
    QTest::mouseClick(entry->downButton(), Qt::LeftButton);
    QTest::mouseClick(entry->downButton(), Qt::LeftButton);
    QCOMPARE(panels->heartRate()->value()->text(), QStringLiteral("143"));

    // The next sample takes the typed rate.
    for (int i = 0; i < 100; ++i) {
        run.clock.advance(100);
        run.source.deliver(Reading(5, 500));
    }
    QCOMPARE(int(window.dados().Amostras[1].FC), 143);
    // The refusal of 250 is the only message.
    QCOMPARE(messages.messages().size(), 1);
    // After the end is requested, one more reading ends collecting, and the spin buttons are
    // hidden.
    evaluation.requestEnd();
    run.source.deliver(Reading());
    QVERIFY(!evaluation.collecting());
    QVERIFY(!entry->upButton()->isVisible());
}

QTEST_MAIN(TestLiveEntry)
#include "test_liveentry.moc"
