// The rules of the new-evaluation dialog and of the countdowns, without windows.

#include "evaluationform/evaluationrules.h"
#include "setup/countdown.h"
#include "setup/templatecheck.h"
#include "support/files.h"
#include "support/stricttest.h"

#include <QTest>

namespace {

// A birth date that many days before the day.
QDate DaysBefore(const QDate& day, int days)
{
    // With days 0 the birth date is the day itself, which the "born today" row uses to expect age
    // 0.
    return day.addDays(-days);
}

// Builds entries that CheckStart accepts with no failure, as the "complete" row shows. Every other
// start row copies these and breaks one or two fields, so the failure it sees comes only from that
// change. Mass and fat use the comma as the decimal separator, the way the dialog's fields show
// them.
StartEntries Complete()
{
    StartEntries e;
    e.avaliadoChosen = true;
    e.grupoChosen = true;
    e.peso = QStringLiteral("72,0");
    e.altura = QStringLiteral("1,75");
    e.fcRepouso = 60;
    e.gordura = QStringLiteral("15,0");
    e.individuoChosen = true;
    // The number and protocoloFound must both hold. The "protocol 0" and "protocol not stored"
    // rows each clear one of them and expect the same message.
    e.protocolo = 1;
    e.protocoloFound = true;
    return e;
}

} // namespace

// Each slot with a matching _data slot runs once per row added there, and QFETCH reads that row's
// columns by name and type.
class TestEvaluationRules : public StrictTest
{
    Q_OBJECT

private slots:
    void age_data();
    void age();
    void fieldExits_data();
    void fieldExits();
    void startChecks_data();
    void startChecks();
    void massRewrittenOnlyAfterThePersonChecks();
    void fitnessLevels();
    void templateCheck();
    void countdownText_data();
    void countdownText();
    void countdownFrom65();
    void stageLoad_data();
    void stageLoad();
};

void TestEvaluationRules::age_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("age");
    // Days of 365.6-day years: 10957 days are 29,97 years, 10950 are 29,95.
    QTest::newRow("29,97 rounds up") << 10957 << 30;
    QTest::newRow("29,95 stays") << 10950 << 29;
    // 10953 days are 29,959 years, which is 29,96 with two decimals. The row expects 30, as for
    // 29,97, so the step up falls between ,95 and ,96.
    QTest::newRow("29,96 rounds up") << 10953 << 30;
    // 12613 days are 34,4995 years, shown as 34,50. The row expects 34, so half a year does not
    // round up.
    QTest::newRow("34,50") << 12613 << 34;
    // 365,6 × 30 is exactly 10968, so this row checks a whole number of years with no fraction.
    QTest::newRow("exact 30,00") << 10968 << 30;
    QTest::newRow("born today") << 0 << 0;
}

void TestEvaluationRules::age()
{
    QFETCH(int, days);
    QFETCH(int, age);
    // A fixed day keeps the result independent of when the test runs. Only the day count reaches
    // AgeInYears as a difference.
    const QDate today(2026, 3, 15);
    QCOMPARE(AgeInYears(DaysBefore(today, days), today), age);
}

void TestEvaluationRules::fieldExits_data()
{
    QTest::addColumn<bool>("gordura");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");
    // An empty mass is shown as "0,0" with no error. A good number is shown with one decimal, so
    // 72 becomes "72,0" and 72,46 becomes "72,5". A refused entry stays as typed and carries the
    // error text.
    QTest::newRow("mass empty") << false << ""
                                << "0,0"
                                << "";
    QTest::newRow("mass 72") << false << "72"
                             << "72,0"
                             << "";
    QTest::newRow("mass 72,46") << false << "72,46"
                                << "72,5"
                                << "";
    QTest::newRow("mass letters") << false << "7a"
                                  << "7a" << PesoInvalidoText;
    QTest::newRow("mass negative") << false << "-1"
                                   << "-1" << PesoInvalidoText;
    // The point is refused as a decimal separator: only the comma is accepted.
    QTest::newRow("mass with a point") << false << "72.5"
                                       << "72.5" << PesoInvalidoText;
    QTest::newRow("fat empty") << true << ""
                               << "0,0"
                               << "";
    // The fat range takes 100 itself, while 100,1 and any negative value get the fat message.
    QTest::newRow("fat 100") << true << "100"
                             << "100,0"
                             << "";
    QTest::newRow("fat 100,1") << true << "100,1"
                               << "100,1" << GorduraInvalidaText;
    QTest::newRow("fat negative") << true << "-0,5"
                                  << "-0,5" << GorduraInvalidaText;
}

void TestEvaluationRules::fieldExits()
{
    QFETCH(bool, gordura);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    // One column picks which exit rule runs, so both rules share a table. The error is empty when
    // the entry is accepted.
    const FieldExit exit = gordura ? GorduraExit(typed) : PesoExit(typed);
    QCOMPARE(exit.text, shown);
    QCOMPARE(exit.error, error);
}

void TestEvaluationRules::startChecks_data()
{
    QTest::addColumn<StartEntries>("entries");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("control");

    // The generic lambda takes the change by reference on a fresh copy of Complete, so no row's
    // edit reaches another row.
    const auto with = [](auto change) {
        StartEntries e = Complete();
        change(e);
        return e;
    };
    QTest::newRow("complete") << Complete() << ""
                              << "";
    // Only the first failing check is reported, and the order is person, then group, then mass.
    // "control" names the control the window is expected to focus.
    QTest::newRow("no person, no group, no mass: the person first") << with([](StartEntries& e) {
        e.avaliadoChosen = false;
        e.grupoChosen = false;
        e.peso.clear();
    }) << "O Avaliado deve ser informado!"
                                                                    << "cpAvaliado";
    QTest::newRow("no group, mass 0: the group first") << with([](StartEntries& e) {
        e.grupoChosen = false;
        e.peso = QStringLiteral("0,0");
    }) << "O Grupo deve ser informado!"
                                                       << "cpGrupo";
    QTest::newRow("mass 0") << with([](StartEntries& e) { e.peso = QStringLiteral("0,0"); })
                            << "O Peso deve ser maior que 0!"
                            << "cpPeso";
    // Text that is not a number gets the same message as a mass of 0.
    QTest::newRow("mass not a number")
        << with([](StartEntries& e) { e.peso = QStringLiteral("abc"); }) << "O Peso deve ser maior que 0!"
        << "cpPeso";
    // Both height bounds are inclusive: 0,50 and 2,70 pass, while 0,49, 2,71 and an empty height
    // all fail.
    const QString alturaText = QStringLiteral("A Altura deve ser maior que 0,5 e menor 2,7!");
    QTest::newRow("height 2,70") << with([](StartEntries& e) { e.altura = QStringLiteral("2,70"); }) << ""
                                 << "";
    QTest::newRow("height 2,71") << with([](StartEntries& e) { e.altura = QStringLiteral("2,71"); })
                                 << alturaText << "cpAltura";
    QTest::newRow("height 0,50") << with([](StartEntries& e) { e.altura = QStringLiteral("0,50"); }) << ""
                                 << "";
    QTest::newRow("height 0,49") << with([](StartEntries& e) { e.altura = QStringLiteral("0,49"); })
                                 << alturaText << "cpAltura";
    QTest::newRow("no height shown") << with([](StartEntries& e) { e.altura.clear(); }) << alturaText
                                     << "cpAltura";
    QTest::newRow("rest heart rate 0")
        << with([](StartEntries& e) { e.fcRepouso = 0; }) << "A FC de Repouso deve ser maior que 0!"
        << "cpFCRepouso";
    // At the start check a fat of 0,0 is refused but 100 passes. An empty fat field, which the
    // field exit shows as "0,0", therefore fails here.
    const QString gorduraText = QStringLiteral("O % de Gordura deve ser entre 0 e 100!");
    QTest::newRow("fat 0,0") << with([](StartEntries& e) { e.gordura = QStringLiteral("0,0"); })
                             << gorduraText << "cpGordura";
    QTest::newRow("fat 100") << with([](StartEntries& e) { e.gordura = QStringLiteral("100"); }) << ""
                             << "";
    QTest::newRow("fat 100,5") << with([](StartEntries& e) { e.gordura = QStringLiteral("100,5"); })
                               << gorduraText << "cpGordura";
    // The level is checked before the protocol.
    QTest::newRow("no level, no protocol: the level first") << with([](StartEntries& e) {
        e.individuoChosen = false;
        e.protocolo = 0;
    }) << "O Tipo de Indivíduo deve ser informado!"
                                                            << "cpIndividuo";
    QTest::newRow("protocol 0") << with([](StartEntries& e) { e.protocolo = 0; })
                                << "Nenhum Protocolo foi selecionado!"
                                << "cpProtocolo";
    QTest::newRow("protocol not stored")
        << with([](StartEntries& e) { e.protocoloFound = false; }) << "Nenhum Protocolo foi selecionado!"
        << "cpProtocolo";
}

void TestEvaluationRules::startChecks()
{
    QFETCH(StartEntries, entries);
    QFETCH(QString, message);
    QFETCH(QString, control);
    const StartVerdict verdict = CheckStart(entries);
    // No failure must come with an empty expected message, and a failure with a non-empty one.
    // Text and control are only compared when there is a failure.
    QCOMPARE(verdict.failure.has_value(), !message.isEmpty());
    if (verdict.failure) {
        QCOMPARE(verdict.failure->text, message);
        QCOMPARE(verdict.failure->control, control);
    }
}

// The returned peso keeps the typed "72,0" when the fat check fails. Once the checks reach the
// level it is rewritten without trailing zeros, so "72,0" becomes "72" and "72,50" becomes "72,5".
void TestEvaluationRules::massRewrittenOnlyAfterThePersonChecks()
{
    StartEntries e = Complete();
    e.gordura = QStringLiteral("0");
    QCOMPARE(CheckStart(e).peso, QStringLiteral("72,0"));
    e = Complete();
    e.individuoChosen = false;
    QCOMPARE(CheckStart(e).peso, QStringLiteral("72"));
    e = Complete();
    e.peso = QStringLiteral("72,50");
    QCOMPARE(CheckStart(e).peso, QStringLiteral("72,5"));
}

void TestEvaluationRules::fitnessLevels()
{
    // true adds "CICLISTA", and the list stays in alphabetical order.
    QCOMPARE(NiveisDeAptidao(false), (QStringList{"ATIVO/ATLETA", "SEDENTÁRIO"}));
    QCOMPARE(NiveisDeAptidao(true), (QStringList{"ATIVO/ATLETA", "CICLISTA", "SEDENTÁRIO"}));
}

void TestEvaluationRules::templateCheck()
{
    // With false every case passes. With true, -1 gives NoTemplate, 0 passes with no path, and
    // index 1 passes with the shipped cycle template but gives NoDataSheet for "/Modelos/A.xltx".
    QCOMPARE(CheckTemplate(false, -1, {}), TemplateVerdict::Pass);
    QCOMPARE(CheckTemplate(true, -1, {}), TemplateVerdict::NoTemplate);
    QCOMPARE(CheckTemplate(true, 0, {}), TemplateVerdict::Pass);
    QCOMPARE(CheckTemplate(true, 1, SourceFile(QStringLiteral("resources/templates/Aerion Ciclo.xltx"))),
             TemplateVerdict::Pass);
    QCOMPARE(CheckTemplate(true, 1, QStringLiteral("/Modelos/A.xltx")), TemplateVerdict::NoDataSheet);
}

void TestEvaluationRules::countdownText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // 65 is 1 minute and 5 seconds, "01:05". 60 stays in the seconds field as "00:60" rather than
    // "01:00", while 600 shows "10:00".
    QTest::newRow("65") << 65 << "01:05";
    QTest::newRow("61") << 61 << "01:01";
    QTest::newRow("60") << 60 << "00:60";
    QTest::newRow("5") << 5 << "00:05";
    QTest::newRow("600") << 600 << "10:00";
}

void TestEvaluationRules::countdownText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(CountdownText(seconds), text);
}

// Each NextSecond call gets the remaining count and returns the next one with its text and beep
// flag. The loop stops at the first second reported over, and that second's text is never shown.
void TestEvaluationRules::countdownFrom65()
{
    QStringList shown;
    QList<int> beeps;
    int remaining = 65;
    for (;;) {
        const CountdownSecond second = NextSecond(remaining);
        remaining = second.remaining;
        if (second.over)
            break;
        shown << second.text;
        if (second.shortBeep)
            beeps << remaining;
    }
    QCOMPARE(remaining, 0);
    // The texts run from 64 down to 1: the first step from 65 already shows "01:04", and the step
    // to 0 is the one reported over.
    QCOMPARE(shown.size(), 64);
    QCOMPARE(shown.mid(0, 6), (QStringList{"01:04", "01:03", "01:02", "01:01", "00:60", "00:59"}));
    QCOMPARE(shown.last(), QStringLiteral("00:01"));
    // Beeps are recorded with the count after the step, so the short beep sounds on the last five
    // shown seconds.
    QCOMPARE(beeps, (QList<int>{5, 4, 3, 2, 1}));
}

void TestEvaluationRules::stageLoad_data()
{
    QTest::addColumn<QChar>("ergometro");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    // The treadmill and the cycle in watts both read Carga (8,5 → "8,50"), while kgfm reads
    // CargaKgfm (1,25). The value always has two decimals and the caption names the unit.
    QTest::newRow("treadmill") << QChar(u'E') << "km/h"
                               << "Carga (km/h)"
                               << "8,50";
    QTest::newRow("cycle in watts") << QChar(u'C') << "watts"
                                    << "Carga (watts)"
                                    << "8,50";
    QTest::newRow("cycle in kgfm") << QChar(u'C') << "kgfm"
                                   << "Carga (kgfm)"
                                   << "1,25";
}

void TestEvaluationRules::stageLoad()
{
    QFETCH(QChar, ergometro);
    QFETCH(QString, unidade);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    TProtocolo p;
    p.TipoErgometro = ergometro;
    p.UnidCarga = unidade;
    p.NumEstagios = 2;
    // Stages are addressed from 1, so stage 2 is the last of this two-stage record.
    p.Estagios[2].Carga = 8.5;
    p.Estagios[2].CargaKgfm = 1.25;
    const StageLoad load = StageLoadOf(p, 2);
    QCOMPARE(load.caption, caption);
    QCOMPARE(load.value, value);
    // Past the last stage of the record there is no load.
    QCOMPARE(StageLoadOf(p, MaxEstagios + 1).value, QStringLiteral("0,00"));
}

// QTEST_GUILESS_MAIN starts the test without a GUI application, since these checks make no
// windows.
QTEST_GUILESS_MAIN(TestEvaluationRules)
#include "test_evaluationrules.moc"
