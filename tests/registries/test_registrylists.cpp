// What the protocol, person and group lists share: buttons, deletion refusals, the grid keys and
// the search.

#include "registries/frmcadavaliados.h"
#include "registries/frmcadgrupos.h"
#include "registries/frmcadprotocolos.h"
#include "registries/protocolrules.h"
#include "registries/registryrules.h"
#include "registryfixture.h"
#include "support/stricttest.h"

#include <QPushButton>
#include <QTableView>

namespace {

// The three list kinds under test; data rows carry a kind as an int, and each test casts it back
// with Kind(kind).
enum Kind { Protocolos, Avaliados, Grupos };

// Builds the list window for the kind over the given data module. Grupos leaves the switch and
// reaches the final return, so every path returns a window.
std::unique_ptr<TRegistryList> MakeList(Kind kind, TfrmDM& dm)
{
    switch (kind) {
    case Protocolos:
        return std::make_unique<TfrmCadProtocolos>(dm);
    case Avaliados:
        return std::make_unique<TfrmCadAvaliados>(dm);
    case Grupos:
        break;
    }
    return std::make_unique<TfrmCadGrupos>(dm);
}

// One row of the kind's table, numbered `key`.
void AddRow(RegistryFixture& f, Kind kind, int key, const QString& nome)
{
    // Protocols need a complete TProtocolo passed to addProtocol, while persons and groups are
    // plain rows passed to addRow. In every case the key column is named after the table's
    // singular noun.
    switch (kind) {
    case Protocolos: {
        TProtocolo p;
        p.Protocolo = key;
        p.Nome = nome;
        p.TipoErgometro = u'E';
        p.TipoEstagio = u'R';
        p.UnidCarga = UnidKmh;
        p.NumEstagios = 2;
        // Stages are indexed from 1. Both stages get the same values, which matches NumEstagios =
        // 2.
        p.Estagios[1] = p.Estagios[2] = TEstagio{60, 0, 8, 0, 1, 0, 0, 0};
        f.addProtocol(p);
        break;
    }
    case Avaliados:
        f.addRow(Table::Avaliados, {{"Avaliado", key}, {"Nome", nome}, {"Sexo", "M"}});
        break;
    case Grupos:
        f.addRow(Table::Grupos, {{"Grupo", key}, {"Nome", nome}, {"Temporada", "2024"}});
        break;
    }
}

} // namespace

// init gives each test its own RegistryFixture and cleanup drops it, so no rows or recorded
// messages carry over from one test to the next.
class TestRegistryLists : public StrictTest
{
    Q_OBJECT

private:
    std::unique_ptr<RegistryFixture> f;

private slots:
    void init()
    {
        StrictTest::init();
        f = std::make_unique<RegistryFixture>();
    }
    void cleanup() { f.reset(); }

    // Each row gives the expected window title, the grid's objectName, and one column title that
    // must be among the grid's headers.
    void listsShowTheirTable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("header");
        QTest::newRow("protocols") << int(Protocolos) << "Cadastro de Protocolos"
                                   << "dbProtocolos"
                                   << "Carga (kgfm)";
        QTest::newRow("persons") << int(Avaliados) << "Cadastro de Avaliados"
                                 << "dbAvaliados"
                                 << "Posição";
        QTest::newRow("groups") << int(Grupos) << "Cadastro de Grupos"
                                << "dbGrupos"
                                << "Temporada";
    }
    void listsShowTheirTable()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, grid);
        QFETCH(QString, header);
        const auto list = MakeList(Kind(kind), *f->dm);
        QCOMPARE(list->windowTitle(), caption);
        QCOMPARE(list->grid()->objectName(), grid);
        QStringList headers;
        // Every header title from the grid's model is collected, so a failing check can print the
        // whole list of titles.
        for (int c = 0; c < list->grid()->model()->columnCount(); ++c)
            headers.append(list->grid()->model()->headerData(c, Qt::Horizontal).toString());
        QVERIFY2(headers.contains(header), qPrintable(headers.join(',')));
        // The captions and the object names are paired by index. Both lists must keep the same
        // length and order.
        const QStringList buttons{"&Inserir",   "&Alterar",           "&Excluir",
                                  "&Localizar", "Localizar &Próximo", "&Fechar"};
        const char* names[] = {"btInserir",   "btAlterar",          "btExcluir",
                               "btLocalizar", "btLocalizarProximo", "btFechar"};
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(Button(*list, names[i])->text(), buttons[i]);
        // The enabled states below are the ones after show, so they are checked only after this
        // call.
        list->show();
        // Only the group list has a row from the start ("INDIVIDUAL", which cannot be changed).
        for (const char* name : {"btAlterar", "btExcluir"})
            QVERIFY(!Button(*list, name)->isEnabled());
        // Locating needs at least one row. Only the group list starts with one, so the button is
        // enabled only for Grupos.
        QCOMPARE(Button(*list, "btLocalizar")->isEnabled(), kind == Grupos);
        QVERIFY(Button(*list, "btInserir")->isEnabled());
    }

    // The refusal texts are compared verbatim, including the \r breaks and the padding spaces, so
    // any edit to the window's text must be copied here exactly.
    void rowsUsedByAnEvaluationAreKept_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("protocol")
            << int(Protocolos)
            << "Existem Avaliações com este Protocolo\r   Você deve excluí-las primeiro.    "
               "\r\r         Exclusão Cancelada!         ";
        QTest::newRow("person")
            << int(Avaliados)
            << "Existem Avaliações deste Avaliado\rVocê deve excluí-las primeiro.   \r\r    "
               "Exclusão Cancelada        ";
        QTest::newRow("group") << int(Grupos)
                               << "Existem Avaliações deste Grupo\rVocê deve excluí-las primeiro.   \r\r  "
                                  "Exclusão Cancelada        ";
    }
    void rowsUsedByAnEvaluationAreKept()
    {
        QFETCH(int, kind);
        QFETCH(QString, refusal);
        // Two rows are added so that a deletion changes the row count. Row 1 is the one the
        // evaluation below is expected to use.
        AddRow(*f, Kind(kind), 1, "USADO");
        AddRow(*f, Kind(kind), 2, "LIVRE");
        // The test relies on this evaluation referring to row 1 of whichever table is under test.
        f->addEvaluation(1, 1, 1, 1, 1);
        const auto list = MakeList(Kind(kind), *f->dm);
        list->show();
        TableModel* model = static_cast<TableModel*>(list->grid()->model());
        // The key column is taken as the model's first field, so the same lookup works for
        // protocols, persons and groups.
        const QString key = model->fields().front().name;
        const int rows = model->rowCount();
        list->setCurrentRow(model->findRow(key, 1));
        // The confirmation is answered Yes. The refusal therefore comes after it, as the order of
        // the two texts below shows.
        f->messages.answerNext(ui::MessageButton::Yes);
        Button(*list, "btExcluir")->click();
        QCOMPARE(f->messages.takeTexts(), QStringList({ConfirmaExclusaoText, refusal}));
        QCOMPARE(f->messages.messages().last().caption, QStringLiteral("Erro"));
        // A refused deletion leaves the row count unchanged.
        QCOMPARE(model->rowCount(), rows);

        // Once its evaluation is gone, the row can go.
        QVERIFY(f->dm->DeleteRow(Table::Avaliacoes, 1));
        // The row is looked up again by its key instead of reusing the earlier index.
        list->setCurrentRow(model->findRow(key, 1));
        f->messages.answerNext(ui::MessageButton::Yes);
        Button(*list, "btExcluir")->click();
        QCOMPARE(model->rowCount(), rows - 1);
        QCOMPARE(model->findRow(key, 1), -1);
        // Only the protocol list's deletion is checked for the "Excluindo..." progress caption.
        if (kind == Protocolos)
            QVERIFY(f->progress.calls.contains("caption:Excluindo..."));
    }

    // Answering No to the confirmation must leave the only person in place.
    void deletingNeedsAYes()
    {
        AddRow(*f, Avaliados, 1, "ANA");
        const auto list = MakeList(Avaliados, *f->dm);
        list->show();
        f->messages.answerNext(ui::MessageButton::No);
        Button(*list, "btExcluir")->click();
        QCOMPARE(f->messages.takeText(), ConfirmaExclusaoText);
        QCOMPARE(f->dm->qAvaliados()->rowCount(), 1);
    }

    // The group list always holds the "INDIVIDUAL" row at position 0. Here it also holds the
    // "EQUIPE" row added by the test.
    void individualGroupIsNeitherChangedNorDeleted()
    {
        AddRow(*f, Grupos, 1, "EQUIPE");
        const auto list = MakeList(Grupos, *f->dm);
        list->show();
        // The window must be active before the key clicks, or they would not reach the grid.
        QVERIFY(QTest::qWaitForWindowActive(list.get()));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(f->dm->qGrupos()->value(0, "Nome").toString(), QStringLiteral("INDIVIDUAL"));
        QVERIFY(!Button(*list, "btAlterar")->isEnabled());
        QVERIFY(!Button(*list, "btExcluir")->isEnabled());
        list->grid()->setFocus();
        // Delete and Return on the "INDIVIDUAL" row do nothing: no confirmation appears and no
        // editor opens.
        QTest::keyClick(list->grid(), Qt::Key_Delete);
        QTest::keyClick(list->grid(), Qt::Key_Return);
        QVERIFY(f->messages.messages().isEmpty());
        // Two rows remain: "INDIVIDUAL" and "EQUIPE".
        QCOMPARE(f->dm->qGrupos()->rowCount(), 2);
        // Moving to "EQUIPE" turns the change and delete commands back on.
        QTest::keyClick(list->grid(), Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(Button(*list, "btAlterar")->isEnabled());
        QVERIFY(Button(*list, "btExcluir")->isEnabled());
    }

    // Return opens the change editor, Insert opens the new-row editor, F3 runs the search and
    // Delete asks before deleting.
    void gridKeysRunTheCommands()
    {
        AddRow(*f, Avaliados, 1, "ANA");
        const auto list = MakeList(Avaliados, *f->dm);
        QStringList asked;
        // The asker receives the previous search word and always answers "ana". It records each
        // word it is offered.
        list->setWordAsker([&asked](QWidget*, const QString& previous) {
            asked.append(previous);
            return std::optional<QString>(QStringLiteral("ana"));
        });
        list->show();
        QVERIFY(QTest::qWaitForWindowActive(list.get()));
        list->grid()->setFocus();
        QStringList captions;
        // Each editor's title is recorded and the editor is rejected, so nothing is saved.
        const auto closeIt = [&captions](QDialog* dialog) {
            captions.append(dialog->windowTitle());
            dialog->reject();
        };
        // Each WhenModal call handles one dialog, so it is set up again before each key that opens
        // one.
        WhenModal(closeIt);
        QTest::keyClick(list->grid(), Qt::Key_Return);
        WhenModal(closeIt);
        QTest::keyClick(list->grid(), Qt::Key_Insert);
        QCOMPARE(captions, QStringList({"Alterar Avaliado", "Novo Avaliado"}));
        // F3 asks for a word exactly once.
        QTest::keyClick(list->grid(), Qt::Key_F3);
        QCOMPARE(asked.size(), 1);
        f->messages.answerNext(ui::MessageButton::Yes);
        QTest::keyClick(list->grid(), Qt::Key_Delete);
        QCOMPARE(f->messages.takeText(), ConfirmaExclusaoText);
        QCOMPARE(f->dm->qAvaliados()->rowCount(), 0);
    }

    void searchWalksTheList()
    {
        // Rows 0 to 5 in this order. Only "Carla Silva" differs in case from the upper-cased word
        // "SILVA".
        const QStringList names{"ANA SILVA", "BRUNO", "Carla Silva", "DANIEL SILVA", "SILVANO", "ZECA"};
        for (int i = 0; i < names.size(); ++i)
            AddRow(*f, Avaliados, i + 1, names[i]);
        QStringList previous;
        // Every list built from this asker is offered the previous word and always answers
        // "silva".
        const auto asker = [&previous](QWidget*, const QString& word) {
            previous.append(word);
            return std::optional<QString>(QStringLiteral("silva"));
        };
        auto list = MakeList(Avaliados, *f->dm);
        list->setWordAsker(asker);
        list->show();
        QVERIFY(QTest::qWaitForWindowActive(list.get()));
        // Row 3 is made current to show that Localizar ignores the current row.
        list->setCurrentRow(3);
        Button(*list, "btLocalizar")->click(); // from the first row, word in upper case
        QCOMPARE(list->currentRow(), 0);
        Button(*list, "btLocalizarProximo")->click(); // exact case: "Carla Silva" is passed by
        QCOMPARE(list->currentRow(), 3);
        list->grid()->setFocus();
        // Ctrl+F3 on the grid does the same as "Localizar Próximo". From row 3 it reaches
        // "SILVANO" at row 4, because a match only has to contain the word.
        QTest::keyClick(list->grid(), Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(list->currentRow(), 4);
        Button(*list, "btLocalizarProximo")->click(); // no more matches: the walk ends on the last row
        QCOMPARE(list->currentRow(), 5);
        // From row 1 ("BRUNO"), row 2 is skipped for its case, so the search stops at row 3.
        list->setCurrentRow(1);
        Button(*list, "btLocalizarProximo")->click(); // from the current row
        QCOMPARE(list->currentRow(), 3);

        // The word is kept for the next list of the same kind, not for other kinds.
        list = MakeList(Avaliados, *f->dm);
        list->setWordAsker(asker);
        Button(*list, "btLocalizar")->click();
        auto groups = MakeList(Grupos, *f->dm);
        groups->setWordAsker(asker);
        Button(*groups, "btLocalizar")->click();
        // The first recorded word comes from the first list and is dropped. The second list of
        // persons is offered "SILVA", kept upper-cased, while the group list gets an empty word.
        QCOMPARE(previous.mid(1), QStringList({"SILVA", QString()}));
    }
};

QTEST_MAIN(TestRegistryLists)
#include "test_registrylists.moc"
