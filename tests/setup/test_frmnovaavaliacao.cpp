// The new-evaluation dialog on a real database: its lists and linked choices, the start checks,
// "Manter dados", and the records made on the spot.

#include "evaluationform/evaluationchoices.h"
#include "link/stationlink.h"
#include "registries/registryfixture.h"
#include "setup/frmnovaavaliacao.h"
#include "store/settings.h"
#include "support/files.h"
#include "support/linkdevices.h"
#include "support/stricttest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {

// Days of 365.6-day years: a person born 10957 days ago is 29,97 years old, one born 10950 days
// ago 29,95.
const int Days2997 = 10957;
// Both day counts go back from the current date in init, and the tests then expect ages 30 and 29
// from them.
const int Days2995 = 10950;

// Reads every entry in order, blank ones included, so comparisons check both the sort order and
// any blank first entry.
QStringList Items(QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Chooses the entry as the user does: the list's handler runs.
void Pick(QComboBox* list, const QString& text)
{
    // findText needs an exact match. On failure QVERIFY2 names the list and the text, and it
    // returns only from Pick.
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(list->objectName() + u' ' + text));
    list->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which a combo box only sends on user
    // interaction. The signal is sent by hand so the dialog's linked lists update.
    emit list->activated(index);
}

// Builds a two-stage protocol whose stages each last 60 s. RPM is 60 only for cycles (u'C'), the
// load is 5 then 6, and the kgfm load is 0,5 then 1,0.
TProtocolo Protocol(int numero, const char* nome, QChar ergometro, const char* unidade)
{
    TProtocolo p;
    p.Protocolo = numero;
    p.Nome = QString::fromUtf8(nome);
    p.TipoErgometro = ergometro;
    p.TipoEstagio = u'R';
    p.NumEstagios = 2;
    p.UnidCarga = QString::fromUtf8(unidade);
    for (int s = 1; s <= 2; ++s) {
        p.Estagios[s].Duracao = 60;
        p.Estagios[s].RPM = ergometro == u'C' ? 60 : 0;
        p.Estagios[s].Carga = 4.0 + s;
        p.Estagios[s].CargaKgfm = 0.5 * s;
    }
    return p;
}

} // namespace

class TestFrmNovaAvaliacao : public StrictTest
{
    Q_OBJECT

private:
    // The fixture holds the database and the recorded messages. cleanup destroys the dialog first,
    // because it is built on both the fixture and the station.
    std::unique_ptr<RegistryFixture> f;
    std::unique_ptr<StationLink> station;
    std::unique_ptr<TfrmNovaAvaliacao> dialog;

    // The linked lists are reached through the choices object rather than looked up by name.
    TEvaluationChoices& c() { return dialog->choices(); }
    QComboBox* list(const char* name) { return Control<QComboBox>(*dialog, name); }
    QCheckBox* check(const char* name) { return Control<QCheckBox>(*dialog, name); }
    QSpinBox* fcRepouso() { return Control<QSpinBox>(*dialog, "cpFCRepouso"); }
    QPlainTextEdit* obs() { return Control<QPlainTextEdit>(*dialog, "cpObs"); }

    // Opening replaces any earlier dialog, so a test can reopen it to see what was kept. Passing
    // std::nullopt means no spreadsheet version, as spreadsheetAbsentDisablesExport needs. The
    // evaluation number 7 and the fixed time given to Prepare are read back in listsAtOpening.
    void open(const std::optional<QString>& spreadsheetVersion = SpreadsheetVersion())
    {
        dialog = std::make_unique<TfrmNovaAvaliacao>(*f->dm, *station->link(), nullptr, spreadsheetVersion);
        dialog->Prepare(7, QDateTime(QDate(2026, 3, 15), QTime(9, 30)), true);
        dialog->show();
        // Waiting until the window is active makes the later focus checks meaningful.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }
    // A person, a group, a protocol, body mass, fat, rest heart rate and level that pass.
    void fillComplete()
    {
        Pick(c().cpAvaliado, QStringLiteral("1"));
        // Picking "EQUIPE A" by name selects its first season, 2025, which is group 1.
        Pick(c().cpGrupoNome, QStringLiteral("EQUIPE A"));
        // Protocol 1 is the kgfm cycle.
        Pick(c().cpProtocolo, QStringLiteral("1"));
        Pick(c().cpIndividuo, QStringLiteral("ATIVO/ATLETA"));
        Field(*dialog, "cpPeso")->setText(QStringLiteral("72,0"));
        Field(*dialog, "cpGordura")->setText(QStringLiteral("15,5"));
        fcRepouso()->setValue(62);
    }

private slots:
    void init();
    void cleanup();

    void listsAtOpening();
    void personByNumberNameOrNickname_data();
    void personByNumberNameOrNickname();
    void groupByNameAndSeason();
    void ciclistaOnlyWithACycleProtocol();
    void completeEntriesStart();
    void startChecksInTheWindow_data();
    void startChecksInTheWindow();
    void refusedMassKeepsTheDialogOpen();
    void refusedProtocolKeepsTheDialogOpen();
    void manterDadosRoundTrip();
    void templateChecks();
    void spreadsheetAbsentDisablesExport();
    void createsRecordsOnTheSpot();
    void cancelledCreationChangesNothing();
    void parametersSeam();
};

// Maria is 30 years old with a height of 1,64. Antonio is 29 with a height of 2,71, above the
// start limit, and has no nickname. Two groups share the name "EQUIPE A" in different seasons,
// which fills the season list.
void TestFrmNovaAvaliacao::init()
{
    StrictTest::init();
    f = std::make_unique<RegistryFixture>();
    station = std::make_unique<StationLink>(NoPorts());
    const QDate today = QDate::currentDate();
    f->addRow(Table::Avaliados, {{"Avaliado", 1},
                                 {"Nome", "MARIA SILVA"},
                                 {"Apelido", "MARIZINHA"},
                                 {"Nascimento", today.addDays(-Days2997)},
                                 {"Sexo", "F"},
                                 {"Altura", 1.64}});
    f->addRow(Table::Avaliados, {{"Avaliado", 2},
                                 {"Nome", "ANTONIO PEREIRA"},
                                 {"Nascimento", today.addDays(-Days2995)},
                                 {"Sexo", "M"},
                                 {"Altura", 2.71}});
    f->addRow(Table::Grupos, {{"Grupo", 1}, {"Nome", "EQUIPE A"}, {"Temporada", "2025"}});
    f->addRow(Table::Grupos, {{"Grupo", 2}, {"Nome", "EQUIPE A"}, {"Temporada", "2026"}});
    f->addRow(Table::Grupos, {{"Grupo", 3}, {"Nome", "CLUBE B"}, {"Temporada", "2026"}});
    f->addRow(Table::Avaliadores, {{"Avaliador", 1}, {"Nome", "ZECA"}});
    f->addRow(Table::Avaliadores, {{"Avaliador", 2}, {"Nome", "BETO"}});
    f->addProtocol(Protocol(1, "CICLO KGF", u'C', "kgfm"));
    f->addProtocol(Protocol(2, "ESTEIRA RAMPA", u'E', "km/h"));
    f->addProtocol(Protocol(3, "CICLO WATTS", u'C', "watts"));
    QVERIFY(QDir().mkpath(Paths().templatesFolder));
    // Copies the same workbook under two names in reverse order, plus a .txt file, so the template
    // list's sorting and filtering show.
    for (const char* name : {"Zeta.xltx", "Alfa.xltm"})
        QVERIFY(QFile::copy(SourceFile(QStringLiteral("resources/templates/Aerion Esteira.xltx")),
                            Paths().templatesFolder + QLatin1String(name)));
    QVERIFY(WriteFile(Paths().templatesFolder + QStringLiteral("notas.txt"), "x"));
}

// Reverse order of creation: the dialog goes before the station link and the database it uses.
void TestFrmNovaAvaliacao::cleanup()
{
    dialog.reset();
    station.reset();
    f.reset();
}

// The evaluator list starts with a blank entry, and names are sorted. "INDIVIDUAL" with number 0
// is listed although it is not in the table. "EQUIPE A" appears once per season. Protocol names
// sort by name while numbers sort by number. "CICLISTA" is missing because no protocol is chosen,
// and notas.txt is not offered as a template.
void TestFrmNovaAvaliacao::listsAtOpening()
{
    open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Nova Avaliação"));
    QCOMPARE(Field(*dialog, "cpAvaliacao")->text(), QStringLiteral("7"));
    QCOMPARE(Field(*dialog, "cpData")->text(), QStringLiteral("15/03/2026"));
    QCOMPARE(Items(c().cpAvaliador), (QStringList{"", "BETO", "ZECA"}));
    QCOMPARE(Items(c().cpAvaliado), (QStringList{"1", "2"}));
    QCOMPARE(Items(c().cpNome), (QStringList{"ANTONIO PEREIRA", "MARIA SILVA"}));
    QCOMPARE(Items(c().cpApelido), (QStringList{"MARIZINHA"}));
    QCOMPARE(Items(c().cpGrupo), (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(Items(c().cpGrupoNome), (QStringList{"CLUBE B", "EQUIPE A", "EQUIPE A", "INDIVIDUAL"}));
    QCOMPARE(Items(c().cpProtocolo), (QStringList{"1", "2", "3"}));
    QCOMPARE(Items(c().cpProtocoloNome), (QStringList{"CICLO KGF", "CICLO WATTS", "ESTEIRA RAMPA"}));
    QCOMPARE(Items(c().cpIndividuo), (QStringList{"ATIVO/ATLETA", "SEDENTÁRIO"}));
    QCOMPARE(Items(list("cpPlanilhaModelo")),
             (QStringList{"Pasta de trabalho em branco (Padrão)", "Alfa.xltm", "Zeta.xltx"}));
    QCOMPARE(list("cpPlanilhaModelo")->currentIndex(), 0);

    // "INDIVIDUAL" is chosen, without seasons; nothing else is.
    QCOMPARE(c().cpGrupo->currentText(), QStringLiteral("0"));
    QCOMPARE(c().cpGrupoNome->currentText(), QStringLiteral("INDIVIDUAL"));
    QCOMPARE(c().cpTemporada->count(), 0);
    QCOMPARE(c().grupo(), 0);
    QCOMPARE(c().cpAvaliado->currentIndex(), -1);
    QCOMPARE(c().cpProtocolo->currentIndex(), -1);
    QCOMPARE(QApplication::focusWidget(), c().cpAvaliador);
    QVERIFY(Button(*dialog, "btFCRepouso")->isEnabled());
    QCOMPARE(Button(*dialog, "btFCRepouso")->toolTip(), QStringLiteral("Obter FC de Repouso..."));
}

void TestFrmNovaAvaliacao::personByNumberNameOrNickname_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("idade");
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<QString>("altura");
    // Each of the three lists reaches the same person and fills age, sex and height. The last row
    // picks Antonio, whose 29,95 years show as 29 and whose height is shown even though it is out
    // of range.
    QTest::newRow("by number") << "cpAvaliado"
                               << "1"
                               << "30"
                               << "FEMININO"
                               << "1,64";
    QTest::newRow("by name") << "cpNome"
                             << "MARIA SILVA"
                             << "30"
                             << "FEMININO"
                             << "1,64";
    QTest::newRow("by nickname") << "cpApelido"
                                 << "MARIZINHA"
                                 << "30"
                                 << "FEMININO"
                                 << "1,64";
    QTest::newRow("29,95 years") << "cpNome"
                                 << "ANTONIO PEREIRA"
                                 << "29"
                                 << "MASCULINO"
                                 << "2,71";
}

void TestFrmNovaAvaliacao::personByNumberNameOrNickname()
{
    QFETCH(QString, listName);
    QFETCH(QString, text);
    QFETCH(QString, idade);
    QFETCH(QString, sexo);
    QFETCH(QString, altura);
    open();
    Pick(list(qPrintable(listName)), text);
    QCOMPARE(c().cpIdade->text(), idade);
    QCOMPARE(c().cpSexo->text(), sexo);
    QCOMPARE(c().cpAltura->text(), altura);
    // The sex column tells which of the two people the row picks.
    const bool maria = sexo == u"FEMININO";
    QCOMPARE(c().cpAvaliado->currentText(), maria ? QStringLiteral("1") : QStringLiteral("2"));
    QCOMPARE(c().cpNome->currentText(),
             maria ? QStringLiteral("MARIA SILVA") : QStringLiteral("ANTONIO PEREIRA"));
    QCOMPARE(c().cpApelido->currentText(), maria ? QStringLiteral("MARIZINHA") : QString());
}

// A name lists its seasons and selects the first, a season selects the group number, and a number
// selects the name and its seasons. "INDIVIDUAL" empties the seasons and sets group 0.
void TestFrmNovaAvaliacao::groupByNameAndSeason()
{
    open();
    Pick(c().cpGrupoNome, QStringLiteral("EQUIPE A"));
    QCOMPARE(Items(c().cpTemporada), (QStringList{"2025", "2026"}));
    QCOMPARE(c().cpTemporada->currentText(), QStringLiteral("2025"));
    QCOMPARE(c().grupo(), 1);
    QCOMPARE(c().cpGrupo->currentText(), QStringLiteral("1"));

    Pick(c().cpTemporada, QStringLiteral("2026"));
    QCOMPARE(c().grupo(), 2);
    QCOMPARE(c().cpGrupo->currentText(), QStringLiteral("2"));

    Pick(c().cpGrupo, QStringLiteral("3"));
    QCOMPARE(c().cpGrupoNome->currentText(), QStringLiteral("CLUBE B"));
    QCOMPARE(Items(c().cpTemporada), (QStringList{"2026"}));
    QCOMPARE(c().grupo(), 3);

    Pick(c().cpGrupoNome, QStringLiteral("INDIVIDUAL"));
    QCOMPARE(c().cpTemporada->count(), 0);
    QCOMPARE(c().grupo(), 0);
    QCOMPARE(c().cpGrupo->currentText(), QStringLiteral("0"));
}

// "CICLISTA" is offered with cycle protocol 1 and stays chosen when another cycle protocol, 3, is
// picked by name. The treadmill protocol 2 removes it and leaves no level chosen.
void TestFrmNovaAvaliacao::ciclistaOnlyWithACycleProtocol()
{
    open();
    Pick(c().cpProtocolo, QStringLiteral("1"));
    QCOMPARE(c().cpProtocoloNome->currentText(), QStringLiteral("CICLO KGF"));
    Pick(c().cpIndividuo, QStringLiteral("CICLISTA"));
    Pick(c().cpProtocoloNome, QStringLiteral("CICLO WATTS"));
    QCOMPARE(c().cpProtocolo->currentText(), QStringLiteral("3"));
    QCOMPARE(Items(c().cpIndividuo), (QStringList{"ATIVO/ATLETA", "CICLISTA", "SEDENTÁRIO"}));
    QCOMPARE(c().cpIndividuo->currentText(), QStringLiteral("CICLISTA"));

    Pick(c().cpProtocolo, QStringLiteral("2"));
    QCOMPARE(Items(c().cpIndividuo), (QStringList{"ATIVO/ATLETA", "SEDENTÁRIO"}));
    QCOMPARE(c().cpIndividuo->currentIndex(), -1);
}

// The mass field is rewritten to "72" by the start. The evaluator key "2" is BETO's row, and group
// 1 comes from "EQUIPE A" picked by name. DuracaoFim 120 is the end of stage 2 after two 60-s
// stages. Export is off and the first template is kept by default.
void TestFrmNovaAvaliacao::completeEntriesStart()
{
    open();
    fillComplete();
    Pick(c().cpAvaliador, QStringLiteral("BETO"));
    obs()->setPlainText(QStringLiteral("PRIMEIRA LINHA\nSEGUNDA"));
    Button(*dialog, "btIniciar")->click();

    QVERIFY(f->messages.messages().isEmpty());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(Field(*dialog, "cpPeso")->text(), QStringLiteral("72"));
    const NewEvaluation e = dialog->evaluation();
    QCOMPARE(e.avaliador, QStringLiteral("2"));
    QCOMPARE(e.avaliado, 1);
    QCOMPARE(e.nomeAvaliado, QStringLiteral("MARIA SILVA"));
    QCOMPARE(e.idade, qint16(30));
    QCOMPARE(e.sexo, QChar(u'F'));
    QCOMPARE(e.peso, 72.0);
    QCOMPARE(e.altura, 1.64);
    QCOMPARE(e.fcRepouso, qint16(62));
    QCOMPARE(e.gordura, 15.5);
    QCOMPARE(e.individuo, QStringLiteral("ATIVO/ATLETA"));
    QCOMPARE(e.observacao, QStringLiteral("PRIMEIRA LINHA\nSEGUNDA"));
    QCOMPARE(e.grupo, 1);
    QVERIFY(!e.exportarAutoExcel);
    QCOMPARE(e.planilhaModelo, QStringLiteral("Pasta de trabalho em branco (Padrão)"));
    QCOMPARE(dialog->protocolo().Protocolo, 1);
    QCOMPARE(dialog->protocolo().Nome, QStringLiteral("CICLO KGF"));
    QCOMPARE(dialog->protocolo().NumEstagios, 2);
    QCOMPARE(dialog->protocolo().Estagios[2].DuracaoFim, 120);

    // Avaliacao is set beforehand and still reads 7, the number Prepare gave the dialog.
    TDados dados;
    dados.Avaliacao = 7;
    e.fill(dados);
    QCOMPARE(dados.Avaliador, QStringLiteral("2"));
    QCOMPARE(dados.Grupo, 1);
    QCOMPARE(dados.Avaliacao, 7);
}

void TestFrmNovaAvaliacao::startChecksInTheWindow_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("gordura");
    QTest::addColumn<bool>("keepProtocol");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // An empty fat field is refused with the range message. Person 2 fails on height. Clearing the
    // protocol shows that check is reached last.
    QTest::newRow("no person") << ""
                               << "15,5" << true << "O Avaliado deve ser informado!"
                               << "cpAvaliado";
    QTest::newRow("height 2,71") << "2"
                                 << "15,5" << true << "A Altura deve ser maior que 0,5 e menor 2,7!"
                                 << "cpAltura";
    QTest::newRow("fat left empty") << "1"
                                    << "" << true << "O % de Gordura deve ser entre 0 e 100!"
                                    << "cpGordura";
    QTest::newRow("no protocol") << "1"
                                 << "15,5" << false << "Nenhum Protocolo foi selecionado!"
                                 << "cpProtocolo";
}

void TestFrmNovaAvaliacao::startChecksInTheWindow()
{
    QFETCH(QString, person);
    QFETCH(QString, gordura);
    QFETCH(bool, keepProtocol);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    open();
    fillComplete();
    if (person.isEmpty())
        c().cpAvaliado->setCurrentIndex(-1);
    else
        Pick(c().cpAvaliado, person);
    Field(*dialog, "cpGordura")->setText(gordura);
    if (!keepProtocol)
        c().cpProtocolo->setCurrentIndex(-1);
    Button(*dialog, "btIniciar")->click();

    // takeTexts returns the texts, and messages() is read next for the caption and icon of the
    // same message.
    QCOMPARE(f->messages.takeTexts(), QStringList{message});
    QCOMPARE(f->messages.messages().last().caption, QStringLiteral("Atenção"));
    QCOMPARE(f->messages.messages().last().icon, ui::MessageIcon::Warning);
    QVERIFY(dialog->isVisible());
    // A refused start moves focus to the control named in the row.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

// A negative mass is refused by the mass rule with the caption "Erro", not by the "Atenção" start
// warnings, and focus returns to the mass field.
void TestFrmNovaAvaliacao::refusedMassKeepsTheDialogOpen()
{
    open();
    fillComplete();
    Field(*dialog, "cpPeso")->setText(QStringLiteral("-3"));
    Button(*dialog, "btIniciar")->click();
    QCOMPARE(f->messages.takeTexts(), QStringList{"O Peso informado não é válido!"});
    QCOMPARE(f->messages.messages().last().caption, QStringLiteral("Erro"));
    QVERIFY(dialog->isVisible());
    QCOMPARE(QApplication::focusWidget(), Field(*dialog, "cpPeso"));

    // Leaving the field shows the value with one decimal.
    Field(*dialog, "cpPeso")->setText(QStringLiteral("70"));
    Field(*dialog, "cpGordura")->setFocus();
    // QTRY_COMPARE waits because the reformatting runs on the focus change, which is handled
    // through events.
    QTRY_COMPARE(Field(*dialog, "cpPeso")->text(), QStringLiteral("70,0"));
}

void TestFrmNovaAvaliacao::refusedProtocolKeepsTheDialogOpen()
{
    // The check sees the protocol the start checks loaded, after them.
    open();
    fillComplete();
    QList<int> checked;
    const QString refusal =
        QStringLiteral("Velocidade 20 km/h ou inclinação 0 % fora dos limites da esteira.");
    // The check runs after the start checks, exactly once, with protocol 1. Any non-empty text
    // refuses the start and is shown as the message.
    dialog->setProtocolCheck([&](const TProtocolo& protocolo) {
        checked << protocolo.Protocolo;
        return refusal;
    });
    Button(*dialog, "btIniciar")->click();
    QCOMPARE(checked, QList<int>{1});
    QCOMPARE(f->messages.takeTexts(), QStringList{refusal});
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->result() != QDialog::Accepted);

    // Another protocol passes and the dialog closes confirmed.
    dialog->setProtocolCheck([](const TProtocolo&) { return QString(); });
    Button(*dialog, "btIniciar")->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

// With "Manter dados" the confirmed choices are stored in the station settings: group key "2" for
// the 2026 season and the rewritten mass "72". Reopening restores them all.
void TestFrmNovaAvaliacao::manterDadosRoundTrip()
{
    open();
    fillComplete();
    Pick(c().cpTemporada, QStringLiteral("2026"));
    Pick(c().cpAvaliador, QStringLiteral("ZECA"));
    Pick(c().cpProtocolo, QStringLiteral("3"));
    Pick(c().cpIndividuo, QStringLiteral("CICLISTA"));
    obs()->setPlainText(QStringLiteral("JEJUM\nSEM CAFE"));
    check("cpManterDados")->setChecked(true);
    check("cpExportarAutoExcel")->setChecked(true);
    // Index 2 is "Zeta.xltx": the blank workbook comes first, then "Alfa.xltm".
    list("cpPlanilhaModelo")->setCurrentIndex(2);
    Button(*dialog, "btIniciar")->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    // A copy of the stored settings, used later to write values without the dialog.
    StationSettings kept = StationSettings::current();
    QVERIFY(kept.manterDados());
    QCOMPARE(kept.grupo(), QStringLiteral("2"));
    QCOMPARE(kept.peso(), QStringLiteral("72"));

    open();
    QVERIFY(check("cpManterDados")->isChecked());
    QCOMPARE(c().cpAvaliador->currentText(), QStringLiteral("ZECA"));
    QCOMPARE(c().cpNome->currentText(), QStringLiteral("MARIA SILVA"));
    QCOMPARE(c().cpIdade->text(), QStringLiteral("30"));
    QCOMPARE(c().cpGrupo->currentText(), QStringLiteral("2"));
    QCOMPARE(c().cpTemporada->currentText(), QStringLiteral("2026"));
    QCOMPARE(c().grupo(), 2);
    QCOMPARE(c().cpProtocoloNome->currentText(), QStringLiteral("CICLO WATTS"));
    QCOMPARE(c().cpIndividuo->currentText(), QStringLiteral("CICLISTA"));
    QCOMPARE(Field(*dialog, "cpPeso")->text(), QStringLiteral("72"));
    QCOMPARE(Field(*dialog, "cpGordura")->text(), QStringLiteral("15,5"));
    QCOMPARE(fcRepouso()->value(), 62);
    QCOMPARE(obs()->toPlainText(), QStringLiteral("JEJUM\nSEM CAFE"));
    QVERIFY(check("cpExportarAutoExcel")->isChecked());
    QCOMPARE(list("cpPlanilhaModelo")->currentText(), QStringLiteral("Zeta.xltx"));

    // Confirmed without keeping: the next dialog starts empty.
    check("cpManterDados")->setChecked(false);
    Button(*dialog, "btIniciar")->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    open();
    QVERIFY(!check("cpManterDados")->isChecked());
    QCOMPARE(c().cpAvaliado->currentIndex(), -1);
    QVERIFY(Field(*dialog, "cpPeso")->text().isEmpty());

    // A kept template position past the list is ignored; cancelling writes nothing.
    QVERIFY(kept.setManterDados(true));
    // There are only three templates, so position 9 falls back to the first entry on opening.
    // Cancelling keeps the stored 9.
    QVERIFY(kept.setPlanilhaModelo(9));
    open();
    QCOMPARE(list("cpPlanilhaModelo")->currentIndex(), 0);
    Button(*dialog, "btCancelar")->click();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(StationSettings::current().planilhaModelo(), 9);
}

// With export on and no template chosen, the warning has the caption "Aerion" and the dialog stays
// open. Choosing "Alfa.xltm" then lets it start.
void TestFrmNovaAvaliacao::templateChecks()
{
    open();
    fillComplete();
    check("cpExportarAutoExcel")->setChecked(true);
    list("cpPlanilhaModelo")->setCurrentIndex(-1);
    Button(*dialog, "btIniciar")->click();
    QCOMPARE(f->messages.takeTexts(), QStringList{"A Planilha Modelo deve ser informada!"});
    QCOMPARE(f->messages.messages().last().caption, QStringLiteral("Aerion"));
    QCOMPARE(f->messages.messages().last().icon, ui::MessageIcon::Warning);
    QVERIFY(dialog->isVisible());

    list("cpPlanilhaModelo")->setCurrentIndex(1);
    Button(*dialog, "btIniciar")->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(dialog->evaluation().exportarAutoExcel);
    QCOMPARE(dialog->evaluation().planilhaModelo, QStringLiteral("Alfa.xltm"));
}

// Without a spreadsheet version, the export box, the template list and its label are disabled, and
// the two controls show the message as a tooltip.
void TestFrmNovaAvaliacao::spreadsheetAbsentDisablesExport()
{
    open(std::nullopt);
    const QString text =
        QStringLiteral("Não foi possível iniciar o Excel! Verifique se o mesmo está instalado corretamente");
    QVERIFY(!check("cpExportarAutoExcel")->isEnabled());
    QCOMPARE(check("cpExportarAutoExcel")->toolTip(), text);
    QVERIFY(!list("cpPlanilhaModelo")->isEnabled());
    QCOMPARE(list("cpPlanilhaModelo")->toolTip(), text);
    QVERIFY(!Control<QLabel>(*dialog, "lbPlanilhaModelo")->isEnabled());
}

// Each handler is queued before the click that opens its editor. A new person gets the next
// number, 3. A new "EQUIPE A" season 2027 becomes group 4 and joins the season list, the new
// evaluator gets key 3, and the new protocol 4 brings "CICLISTA" into the level list.
void TestFrmNovaAvaliacao::createsRecordsOnTheSpot()
{
    open();
    WhenModal([](QDialog* editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Novo Avaliado"));
        QCOMPARE(Button(*editor, "btInserir")->text(), QStringLiteral("&Inserir"));
        QCOMPARE(Field(*editor, "cpAvaliado")->text(), QStringLiteral("3"));
        Field(*editor, "cpNome")->setText(QStringLiteral("JOANA"));
        Field(*editor, "cpNascimento")
            ->setText(QDate::currentDate().addDays(-Days2997).toString(QStringLiteral("dd/MM/yyyy")));
        editor->findChild<QComboBox*>(QStringLiteral("cpSexo"))->setCurrentIndex(0);
        Field(*editor, "cpAltura")->setText(QStringLiteral("1,70"));
        Button(*editor, "btInserir")->click();
    });
    Button(*dialog, "btNovoAvaliado")->click();
    QCOMPARE(c().cpAvaliado->currentText(), QStringLiteral("3"));
    QCOMPARE(c().cpNome->currentText(), QStringLiteral("JOANA"));
    QCOMPARE(c().cpIdade->text(), QStringLiteral("30"));
    QCOMPARE(c().cpAltura->text(), QStringLiteral("1,70"));

    WhenModal([](QDialog* editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Novo Grupo"));
        Field(*editor, "cpNome")->setText(QStringLiteral("EQUIPE A"));
        Field(*editor, "cpTemporada")->setText(QStringLiteral("2027"));
        Button(*editor, "btInserir")->click();
    });
    Button(*dialog, "btNovoGrupo")->click();
    QCOMPARE(c().grupo(), 4);
    QCOMPARE(c().cpGrupoNome->currentText(), QStringLiteral("EQUIPE A"));
    QCOMPARE(Items(c().cpTemporada), (QStringList{"2025", "2026", "2027"}));
    QCOMPARE(c().cpTemporada->currentText(), QStringLiteral("2027"));

    WhenModal([](QDialog* editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Novo Avaliador"));
        Field(*editor, "cpNome")->setText(QStringLiteral("CARLA"));
        Button(*editor, "btInserir")->click();
    });
    Button(*dialog, "btNovoAvaliador")->click();
    QCOMPARE(c().cpAvaliador->currentText(), QStringLiteral("CARLA"));
    QCOMPARE(c().avaliadorKey(), QStringLiteral("3"));

    WhenModal([](QDialog* editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Novo Protocolo"));
        Field(*editor, "cpNome")->setText(QStringLiteral("NOVO CICLO"));
        Field(*editor, "cpCarga")->setText(QStringLiteral("1"));
        editor->findChild<QSpinBox*>(QStringLiteral("cpRPM"))->setValue(60);
        Button(*editor, "btAplicar")->click();
        Button(*editor, "btInserir")->click();
    });
    Button(*dialog, "btNovoProtocolo")->click();
    QCOMPARE(c().cpProtocolo->currentText(), QStringLiteral("4"));
    QCOMPARE(c().cpProtocoloNome->currentText(), QStringLiteral("NOVO CICLO"));
    QVERIFY(Items(c().cpIndividuo).contains(QStringLiteral("CICLISTA")));
    QVERIFY(f->messages.messages().isEmpty());
}

// A cancelled editor adds no row, leaves the lists as they were and keeps the person chosen
// before.
void TestFrmNovaAvaliacao::cancelledCreationChangesNothing()
{
    open();
    Pick(c().cpAvaliado, QStringLiteral("2"));
    WhenModal([](QDialog* editor) {
        Field(*editor, "cpNome")->setText(QStringLiteral("NINGUEM"));
        Button(*editor, "btCancelar")->click();
    });
    Button(*dialog, "btNovoAvaliado")->click();
    QCOMPARE(f->dm->qAvaliados()->rowCount(), 2);
    QCOMPARE(Items(c().cpAvaliado), (QStringList{"1", "2"}));
    QCOMPARE(c().cpAvaliado->currentText(), QStringLiteral("2"));

    WhenModal([](QDialog* editor) { Button(*editor, "btCancelar")->click(); });
    Button(*dialog, "btNovoProtocolo")->click();
    QCOMPARE(f->dm->qProtocolos()->rowCount(), 3);
}

// The parameters button is disabled at opening. After a protocol and a level are chosen and an
// opener is set, it is enabled and calls the opener with the dialog as parent. The opener turns
// heart-rate acquisition off, and the dialog then disables the rest-rate button while keeping
// "SEDENTÁRIO" chosen.
void TestFrmNovaAvaliacao::parametersSeam()
{
    open();
    QPushButton* parametros = Button(*dialog, "btParametros");
    QCOMPARE(parametros->toolTip(), QStringLiteral("Parâmetros do Sistema"));
    QVERIFY(!parametros->isEnabled());
    Pick(c().cpProtocolo, QStringLiteral("1"));
    Pick(c().cpIndividuo, QStringLiteral("SEDENTÁRIO"));

    int opened = 0;
    dialog->setParametersOpener([&](QWidget* parent) {
        QCOMPARE(parent, dialog.get());
        ++opened;
        StationSettings::current().setAquisicaoFC(false);
    });
    QVERIFY(parametros->isEnabled());
    parametros->click();
    QCOMPARE(opened, 1);
    QCOMPARE(Items(c().cpIndividuo), (QStringList{"ATIVO/ATLETA", "SEDENTÁRIO"}));
    QCOMPARE(c().cpIndividuo->currentText(), QStringLiteral("SEDENTÁRIO"));
    QVERIFY(!Button(*dialog, "btFCRepouso")->isEnabled());
}

QTEST_MAIN(TestFrmNovaAvaliacao)
#include "test_frmnovaavaliacao.moc"
