// Every registry window, filled with sample data, lays out all its controls inside itself and
// shows every caption whole. With AERION_SHOTS_DIR set, each window is also saved there as a
// PNG (run under a real display, such as xvfb-run, to see the platform's look).

#include "registries/frmcadavaliados.h"
#include "registries/frmcadgrupos.h"
#include "registries/frmcadlaboratorio.h"
#include "registries/frmcadprotocolos.h"
#include "registries/frmnovoavaliado.h"
#include "registries/frmnovoprotocolo.h"
#include "registries/registryrules.h"
#include "registryfixture.h"
#include "support/stricttest.h"
#include "support/windowshots.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTableView>

// init gives each test a fresh fixture with the same sample data. CheckLayoutAndSave checks each
// window's layout and saves it under the given name.
class TestWindowShots : public StrictTest
{
    Q_OBJECT

private:
    std::unique_ptr<RegistryFixture> f;

    // Sample data for every window: the cycle protocol 1 and the treadmill protocol 2 used by
    // protocolEditor, one person, one group, two evaluators, and the laboratory, whose default
    // evaluator is 1.
    void fillSamples()
    {
        TProtocolo ciclo;
        ciclo.Protocolo = 1;
        ciclo.Nome = QStringLiteral("BALKE CICLO 25 W");
        ciclo.TipoErgometro = u'C';
        ciclo.TipoEstagio = u'R';
        ciclo.UnidCarga = UnidKgfm;
        ciclo.NumEstagios = 5;
        // Stage 1 of the cycle protocol is stored through StoreEstagio.
        StoreEstagio(ciclo, 1, {120, UnidKgfm, 1.0, 0.5, 60, 0, 0});
        f->addProtocol(ciclo);
        TProtocolo esteira;
        esteira.Protocolo = 2;
        esteira.Nome = QStringLiteral("RAMPA ESTEIRA");
        esteira.TipoErgometro = u'E';
        esteira.TipoEstagio = u'I';
        esteira.UnidCarga = UnidKmh;
        esteira.NumEstagios = 3;
        for (int s = 1; s <= 3; ++s)
            esteira.Estagios[s] = TEstagio{60 * s, 0, 6.0 + 2 * s, 0, 2, 0, 1.0 * s, 0.5};
        f->addProtocol(esteira);
        f->addRow(Table::Avaliados, {{"Avaliado", 1},
                                     {"Nome", "ANA PAULA DE SOUZA"},
                                     {"Apelido", "ANINHA"},
                                     {"Nascimento", QDate(1994, 5, 17)},
                                     {"Sexo", "F"},
                                     {"Altura", 1.68},
                                     {"Modalidade", "VOLEIBOL"},
                                     {"Posicao", "LEVANTADORA"},
                                     {"Observacao", "CONTUSÃO NO TORNOZELO EM 2023"}});
        f->addRow(Table::Grupos, {{"Grupo", 1}, {"Nome", "SELEÇÃO SUB-20"}, {"Temporada", "2024"}});
        f->addRow(Table::Avaliadores,
                  {{"Avaliador", 1}, {"Nome", "DR. CARLOS LIMA"}, {"Observacao", "CREF 1234"}});
        f->addRow(Table::Avaliadores, {{"Avaliador", 2}, {"Nome", "MARTA REIS"}});
        // The laboratory window reads this record, including the footer text and the default
        // evaluator 1.
        QVERIFY(
            f->dm->SaveLaboratorio({{"Nome", "Laboratório de Fisiologia do Esforço"},
                                    {"RelRodape", "Rua das Palmeiras, 200 - Centro - Fone (11) 5555-0100"},
                                    {"RelMargemInf", 12.5},
                                    {"AvaliadorPadrao", 1}}));
    }

private slots:
    void init()
    {
        StrictTest::init();
        f = std::make_unique<RegistryFixture>();
        // The samples are filled in init, so every test, and every data row, starts from the same
        // data.
        fillSamples();
    }
    void cleanup() { f.reset(); }

    void protocolEditor_data()
    {
        QTest::addColumn<int>("protocolo");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("name");
        // The editor moves forward with btProximo stage − 1 times, so the treadmill shot shows
        // stage 2 and the cycle shot shows stage 1.
        QTest::newRow("cycle") << 1 << 1 << "protocolo-ciclo";
        QTest::newRow("treadmill") << 2 << 2 << "protocolo-esteira";
    }
    void protocolEditor()
    {
        QFETCH(int, protocolo);
        QFETCH(int, stage);
        QFETCH(QString, name);
        TfrmNovoProtocolo editor(*f->dm);
        // OpenChange loads the stored protocol with this number into the editor.
        QVERIFY(editor.OpenChange(protocolo));
        for (int s = 1; s < stage; ++s)
            editor.findChild<QAbstractButton*>("btProximo")->click();
        CheckLayoutAndSave(editor, name);
    }

    void personEditor()
    {
        TfrmNovoAvaliado editor;
        // The person editor takes the values of the first stored person, ANA PAULA DE SOUZA.
        editor.ShowRow(RowValues(*f->dm->qAvaliados(), 0), false);
        CheckLayoutAndSave(editor, QStringLiteral("avaliado"));
    }

    void laboratory()
    {
        TfrmCadLaboratorio window(*f->dm);
        CheckLayoutAndSave(window, QStringLiteral("laboratorio"));
    }

    // All three lists are built over the same data module and each is saved under its own name.
    void lists()
    {
        TfrmCadProtocolos protocolos(*f->dm);
        CheckLayoutAndSave(protocolos, QStringLiteral("protocolos"));
        TfrmCadAvaliados avaliados(*f->dm);
        CheckLayoutAndSave(avaliados, QStringLiteral("avaliados"));
        TfrmCadGrupos grupos(*f->dm);
        CheckLayoutAndSave(grupos, QStringLiteral("grupos"));
    }
};

QTEST_MAIN(TestWindowShots)
#include "test_windowshots.moc"
