// Every window of the evaluation set-up, filled as during use, lays out all its controls inside
// itself and shows every caption whole (saved as PNG files when AERION_SHOTS_DIR is set).

#include "evaluationform/evaluationchoices.h"
#include "link/stationlink.h"
#include "registries/registryfixture.h"
#include "setup/frmfcrepouso.h"
#include "setup/frminicio.h"
#include "setup/frmnovaavaliacao.h"
#include "setup/frmtempointervalo.h"
#include "setup/frmtemporegressivo.h"
#include "setup/frmtipoteste.h"
#include "support/linkdevices.h"
#include "support/stricttest.h"
#include "support/windowshots.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

// Each slot builds one set-up window in the state it has during use and hands it to
// CheckLayoutAndSave. Before each slot, init makes a new registry fixture and then a station link
// that has no serial ports. Windows that talk to the link borrow the station's link. The windows
// are locals, so each one is destroyed before cleanup drops the station and then the fixture.
class TestSetupShots : public StrictTest
{
    Q_OBJECT

private:
    std::unique_ptr<RegistryFixture> f;
    std::unique_ptr<StationLink> station;

private slots:
    void init()
    {
        StrictTest::init();
        f = std::make_unique<RegistryFixture>();
        station = std::make_unique<StationLink>(NoPorts());
    }
    void cleanup()
    {
        station.reset();
        f.reset();
    }

    // Seeds one cycle protocol, person, group and evaluator, then selects each of them in the
    // dialog's choices, so the combos and fields hold real, long text when the layout is checked.
    void novaAvaliacao()
    {
        TProtocolo p;
        p.Protocolo = 1;
        p.Nome = QStringLiteral("BALKE CICLO 25 W");
        p.TipoErgometro = u'C';
        p.TipoEstagio = u'R';
        p.UnidCarga = QStringLiteral("watts");
        p.NumEstagios = 1;
        // Stages are indexed from 1: with NumEstagios 1, the protocol's only stage sits at
        // Estagios[1].
        p.Estagios[1] = TEstagio{120, 0, 25, 0, 0, 60, 0, 0};
        f->addProtocol(p);
        f->addRow(Table::Avaliados, {{"Avaliado", 1},
                                     {"Nome", "ANA PAULA DE SOUZA"},
                                     {"Apelido", "ANINHA"},
                                     {"Nascimento", QDate(1994, 5, 17)},
                                     {"Sexo", "F"},
                                     {"Altura", 1.68}});
        f->addRow(Table::Grupos, {{"Grupo", 1}, {"Nome", "SELEÇÃO SUB-20"}, {"Temporada", "2024"}});
        f->addRow(Table::Avaliadores, {{"Avaliador", 1}, {"Nome", "DR. CARLOS LIMA"}});

        TfrmNovaAvaliacao dialog(*f->dm, *station->link());
        dialog.Prepare(12, QDateTime(QDate(2026, 3, 15), QTime(9, 30)), true);
        // The opener does nothing, so no parameters window opens while the layout is checked.
        dialog.setParametersOpener([](QWidget*) {});
        TEvaluationChoices& c = dialog.choices();
        c.SelectAvaliador(QStringLiteral("DR. CARLOS LIMA"));
        // Person, group and protocol are picked by their number as text; the evaluator and the
        // individual type are picked by name.
        c.SelectAvaliado(QStringLiteral("1"));
        c.SelectGrupo(QStringLiteral("1"));
        c.SelectProtocolo(QStringLiteral("1"));
        c.SelectIndividuo(QStringLiteral("CICLISTA"));
        Field(dialog, "cpPeso")->setText(QStringLiteral("61,5"));
        Field(dialog, "cpGordura")->setText(QStringLiteral("18,2"));
        dialog.findChild<QSpinBox*>(QStringLiteral("cpFCRepouso"))->setValue(58);
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("cpObs"))
            ->setPlainText(QStringLiteral("AVALIAÇÃO PRÉ-TEMPORADA"));
        CheckLayoutAndSave(dialog, QStringLiteral("nova-avaliacao"));
    }

    void fcRepouso()
    {
        TfrmFCRepouso dialog(*station->link());
        // No port means no reading arrives, so the rate and the status text are written straight
        // into the labels. The status is the long two-line text, so it tests whether the caption
        // fits.
        dialog.findChild<QLabel*>(QStringLiteral("instFCRepouso"))->setText(QStringLiteral("64"));
        dialog.findChild<QLabel*>(QStringLiteral("cpObs"))
            ->setText(QStringLiteral("Interface do Aerion\n não encontrada!"));
        CheckLayoutAndSave(dialog, QStringLiteral("fc-repouso"));
    }

    void inicio()
    {
        // The Interface sensor is marked green before the window is built; the check below expects
        // btIniciar to be enabled in that state.
        station->SetSensorIcon(SensorInterface, SensorGreen);
        TfrmInicio dialog(*station);
        CheckLayoutAndSave(dialog, QStringLiteral("inicio"));
        QVERIFY(Button(dialog, "btIniciar")->isEnabled());
    }

    void tempoRegressivo()
    {
        TfrmTempoRegressivo dialog(*station->link());
        dialog.StartCountdown(65);
        CheckLayoutAndSave(dialog, QStringLiteral("tempo-regressivo"));
    }

    void tempoIntervalo()
    {
        TfrmTempoIntervalo window;
        window.ShowStageChange(4, 5, {QStringLiteral("Carga (kgfm)"), QStringLiteral("2,50")});
        CheckLayoutAndSave(window, QStringLiteral("mudanca-de-estagio"));
    }

    void tipoTeste()
    {
        TfrmTipoTeste dialog;
        CheckLayoutAndSave(dialog, QStringLiteral("tipo-do-teste"));
    }
};

QTEST_MAIN(TestSetupShots)
#include "test_setupshots.moc"
