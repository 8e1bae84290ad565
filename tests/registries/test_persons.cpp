// The person and group editors, on their own and through their lists.

#include "registries/frmcadavaliados.h"
#include "registries/frmcadgrupos.h"
#include "registries/frmnovoavaliado.h"
#include "registries/registryrules.h"
#include "registryfixture.h"
#include "support/stricttest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Uses plain findChild, so the match may also be a combo box in a window the editor owns.
QComboBox* Sexo(QWidget& window)
{
    return window.findChild<QComboBox*>(QStringLiteral("cpSexo"));
}

// Fills the person editor; an empty date is left blank, sexo -1 chooses nothing.
void FillPerson(QWidget& editor, const QString& nome, const QString& nascimento, int sexo,
                const QString& altura)
{
    QTest::keyClicks(Field(editor, "cpNome"), nome);
    // The date is typed as bare digits, as "01021990" for 1 February 1990, so the cursor goes to
    // the start first.
    Field(editor, "cpNascimento")->setCursorPosition(0);
    QTest::keyClicks(Field(editor, "cpNascimento"), nascimento);
    // Index -1 leaves no sex chosen; index 0 is stored as "F".
    Sexo(editor)->setCurrentIndex(sexo);
    QTest::keyClicks(Field(editor, "cpAltura"), altura);
}

} // namespace

// Each test runs on a new fixture built in init and dropped in cleanup.
class TestPersons : public StrictTest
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

    // The rows follow the editor's order of checks: name, date, sex, then height; an empty message
    // means the person is accepted.
    void personChecks_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("nascimento");
        QTest::addColumn<int>("sexo");
        QTest::addColumn<QString>("altura");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("focus");
        // A missing field gets the caption "Atenção", while a value that is present but wrong gets
        // "Erro".
        QTest::newRow("no name") << ""
                                 << "01011990" << 0 << "1,70" << NomeObrigatorioText << "Atenção"
                                 << "cpNome";
        QTest::newRow("no date") << "ANA"
                                 << "" << 0 << "1,70"
                                 << "A Data de Nascimento deve ser informada!"
                                 << "Atenção"
                                 << "cpNascimento";
        // February has no 31st, so the complete date is refused as invalid.
        QTest::newRow("no such date") << "ANA"
                                      << "31022000" << 0 << "1,70"
                                      << "A data informada não é válida!"
                                      << "Erro"
                                      << "cpNascimento";
        QTest::newRow("no sex") << "ANA"
                                << "01011990" << -1 << "1,70"
                                << "O Sexo deve ser informado!"
                                << "Atenção"
                                << "cpSexo";
        QTest::newRow("no height") << "ANA"
                                   << "01011990" << 0 << ""
                                   << "A Altura deve ser informada!"
                                   << "Atenção"
                                   << "cpAltura";
        // Heights from 1 to 3,00 are accepted; 0,95 falls below and 3,01 above.
        QTest::newRow("height 0,95") << "ANA"
                                     << "01011990" << 0 << "0,95"
                                     << "A Altura informada não é válida!"
                                     << "Erro"
                                     << "cpAltura";
        QTest::newRow("height 3,01") << "ANA"
                                     << "01011990" << 1 << "3,01"
                                     << "A Altura informada não é válida!"
                                     << "Erro"
                                     << "cpAltura";
        // Both bounds pass, and "1" with no decimals is accepted as well.
        QTest::newRow("height 3,00") << "ANA"
                                     << "01011990" << 1 << "3,00"
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("height 1") << "ANA"
                                  << "01011990" << 0 << "1"
                                  << ""
                                  << ""
                                  << "";
    }
    void personChecks()
    {
        QFETCH(QString, nome);
        QFETCH(QString, nascimento);
        QFETCH(int, sexo);
        QFETCH(QString, altura);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        QFETCH(QString, focus);
        // The editor runs alone, without its list, on a row holding only key 1.
        TfrmNovoAvaliado editor;
        editor.ShowRow({{"Avaliado", 1}}, true);
        editor.show();
        // The editor must be active so that the key clicks and focus checks are real.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        FillPerson(editor, nome, nascimento, sexo, altura);
        Button(editor, "btInserir")->click();
        if (message.isEmpty()) {
            QVERIFY(f->messages.messages().isEmpty());
            QCOMPARE(editor.result(), int(QDialog::Accepted));
            return;
        }
        QCOMPARE(f->messages.takeTexts(), QStringList{message});
        QCOMPARE(f->messages.messages().last().caption, caption);
        // A refused person keeps the editor open and moves the focus to the field at fault.
        QVERIFY(editor.isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // Leaving the date field with only "3213" typed already shows the invalid-date message, before
    // any insert, and puts the focus back in the date field.
    void dateIsCheckedWhenLeft()
    {
        TfrmNovoAvaliado editor;
        editor.ShowRow({{"Avaliado", 1}}, true);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QLineEdit* nascimento = Field(editor, "cpNascimento");
        nascimento->setFocus();
        nascimento->setCursorPosition(0);
        QTest::keyClicks(nascimento, "3213");
        QTest::keyClick(nascimento, Qt::Key_Tab);
        // The message comes from the focus change, so QTRY waits for it.
        QTRY_VERIFY(!f->messages.messages().isEmpty());
        QCOMPARE(f->messages.takeText(), QStringLiteral("A data informada não é válida!"));
        QCOMPARE(QApplication::focusWidget(), nascimento);
    }

    // Insert from the list opens "Novo Avaliado" with key 1, read-only, and no sex chosen; the
    // text fields are stored in upper case, accents included, and the untouched observation stays
    // null.
    void personInsertedThroughTheList()
    {
        TfrmCadAvaliados list(*f->dm);
        list.show();
        WhenModal([](QDialog* editor) {
            QCOMPARE(editor->windowTitle(), QStringLiteral("Novo Avaliado"));
            QCOMPARE(Button(*editor, "btInserir")->text(), QStringLiteral("&Inserir"));
            QCOMPARE(Field(*editor, "cpAvaliado")->text(), QStringLiteral("1"));
            QVERIFY(Field(*editor, "cpAvaliado")->isReadOnly());
            QCOMPARE(Sexo(*editor)->currentIndex(), -1);
            FillPerson(*editor, "ana souza", "01021990", 0, "1,65");
            QTest::keyClicks(Field(*editor, "cpApelido"), "aninha");
            Field(*editor, "cpModalidade")->insert(QStringLiteral("vôlei")); // as a paste does
            QTest::keyClicks(Field(*editor, "cpPosicao"), "levantadora");
            Button(*editor, "btInserir")->click();
        });
        Button(list, "btInserir")->click();
        QVERIFY(f->messages.messages().isEmpty());
        TableModel* model = f->dm->qAvaliados();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->value(0, "Avaliado").toInt(), 1);
        QCOMPARE(model->value(0, "Nome").toString(), QStringLiteral("ANA SOUZA"));
        QCOMPARE(model->value(0, "Apelido").toString(), QStringLiteral("ANINHA"));
        QCOMPARE(model->value(0, "Modalidade").toString(), QStringLiteral("VÔLEI"));
        QCOMPARE(model->value(0, "Posicao").toString(), QStringLiteral("LEVANTADORA"));
        // The typed 01021990 is stored as 1 February 1990.
        QCOMPARE(model->value(0, "Nascimento").toDateTime().date(), QDate(1990, 2, 1));
        QCOMPARE(model->value(0, "Sexo").toString(), QStringLiteral("F"));
        QCOMPARE(model->value(0, "Altura").toDouble(), 1.65);
        QVERIFY(model->value(0, "Observacao").isNull());
        // Once a row exists, the change button is enabled.
        QVERIFY(Button(list, "btAlterar")->isEnabled());
    }

    // Change from the list acts on the current row, here ANA: the date is shown as 01/02/1990, the
    // sex as FEMININO and the height as 1,65, and only the height changes.
    void personChangedThroughTheList()
    {
        f->addRow(Table::Avaliados, {{"Avaliado", 1},
                                     {"Nome", "ANA"},
                                     {"Nascimento", QDate(1990, 2, 1)},
                                     {"Sexo", "F"},
                                     {"Altura", 1.65}});
        // BRUNO has no birth date; he is there so that the list has more than one row to pick
        // from.
        f->addRow(Table::Avaliados, {{"Avaliado", 2}, {"Nome", "BRUNO"}, {"Sexo", "M"}, {"Altura", 1.8}});
        TfrmCadAvaliados list(*f->dm);
        list.show();
        WhenModal([](QDialog* editor) {
            QCOMPARE(editor->windowTitle(), QStringLiteral("Alterar Avaliado"));
            QCOMPARE(Button(*editor, "btInserir")->text(), QStringLiteral("&Alterar"));
            QCOMPARE(Field(*editor, "cpNascimento")->text(), QStringLiteral("01/02/1990"));
            QCOMPARE(Sexo(*editor)->currentText(), QStringLiteral("FEMININO"));
            QCOMPARE(Field(*editor, "cpAltura")->text(), QStringLiteral("1,65"));
            Field(*editor, "cpAltura")->setText(QStringLiteral("1,7"));
            Button(*editor, "btInserir")->click();
        });
        Button(list, "btAlterar")->click();
        QCOMPARE(f->dm->qAvaliados()->value(0, "Altura").toDouble(), 1.7);
        QCOMPARE(f->dm->qAvaliados()->value(0, "Sexo").toString(), QStringLiteral("F"));
    }

    // Cancel in the edit editor and in the insert editor leaves the table as it was.
    void cancellingLeavesTheTable()
    {
        f->addRow(Table::Avaliados, {{"Avaliado", 1}, {"Nome", "ANA"}, {"Sexo", "F"}, {"Altura", 1.65}});
        const QVariantMap before = RowValues(*f->dm->qAvaliados(), 0);
        TfrmCadAvaliados list(*f->dm);
        list.show();
        WhenModal([](QDialog* editor) {
            // " MARIA" is appended to ANA before Cancel, so a kept edit would show in the
            // comparison.
            QTest::keyClicks(Field(*editor, "cpNome"), " MARIA");
            Button(*editor, "btCancelar")->click();
        });
        Button(list, "btAlterar")->click();
        // The second WhenModal is installed only after the first dialog has closed, because each
        // timer stops at the first modal it finds.
        WhenModal([](QDialog* editor) {
            FillPerson(*editor, "NOVA", "01011990", 0, "1,60");
            Button(*editor, "btCancelar")->click();
        });
        Button(list, "btInserir")->click();
        QCOMPARE(f->dm->qAvaliados()->rowCount(), 1);
        QCOMPARE(RowValues(*f->dm->qAvaliados(), 0), before);
    }

    // With keys 1 and 2 and key 2 deleted, the editor proposes 2 again, so a deleted last number
    // is given out anew.
    void numbersFollowTheLastPerson()
    {
        for (int key : {1, 2})
            f->addRow(Table::Avaliados, {{"Avaliado", key}, {"Nome", QString("P%1").arg(key)}});
        TfrmCadAvaliados list(*f->dm);
        list.show();
        // Row 1 holds P2, the person with the higher key.
        list.setCurrentRow(1);
        // Yes is queued for the delete confirmation.
        f->messages.answerNext(ui::MessageButton::Yes);
        Button(list, "btExcluir")->click();
        QString number;
        WhenModal([&number](QDialog* editor) {
            number = Field(*editor, "cpAvaliado")->text();
            editor->reject();
        });
        Button(list, "btInserir")->click();
        QCOMPARE(number, QStringLiteral("2"));
    }

    // Insert with no name is refused with NomeObrigatorioText while the editor stays modal; the
    // group is then stored in upper case and opens again for change.
    void groupInsertedThroughTheList()
    {
        TfrmCadGrupos list(*f->dm);
        list.show();
        WhenModal([](QDialog* editor) {
            QCOMPARE(editor->windowTitle(), QStringLiteral("Novo Grupo"));
            QCOMPARE(Field(*editor, "cpGrupo")->text(), QStringLiteral("1"));
            Button(*editor, "btInserir")->click(); // no name yet
            // The refusal leaves the same editor modal, so drive can fill it in and insert again.
            QCOMPARE(QApplication::activeModalWidget(), editor);
            Field(*editor, "cpNome")->insert(QStringLiteral("seleção"));
            Field(*editor, "cpTemporada")->insert(QStringLiteral("verão 2024"));
            QTest::keyClicks(Field(*editor, "cpObservacao"), "sub-20");
            Button(*editor, "btInserir")->click();
        });
        Button(list, "btInserir")->click();
        QCOMPARE(f->messages.takeTexts(), QStringList{NomeObrigatorioText});
        TableModel* model = f->dm->qGrupos();
        // The check expects group 1 at a row after the first, so another row comes before it in
        // the groups model.
        const int row = model->findRow("Grupo", 1);
        QVERIFY(row > 0);
        QCOMPARE(model->value(row, "Nome").toString(), QStringLiteral("SELEÇÃO"));
        QCOMPARE(model->value(row, "Temporada").toString(), QStringLiteral("VERÃO 2024"));
        QCOMPARE(model->value(row, "Observacao").toString(), QStringLiteral("SUB-20"));

        // Making the new group current sends Alterar to it, and its editor shows the stored
        // season.
        list.setCurrentRow(row);
        WhenModal([](QDialog* editor) {
            QCOMPARE(editor->windowTitle(), QStringLiteral("Alterar Grupo"));
            QCOMPARE(Field(*editor, "cpTemporada")->text(), QStringLiteral("VERÃO 2024"));
            editor->reject();
        });
        Button(list, "btAlterar")->click();
    }
};

// QTEST_MAIN builds the application and runs the private slots, with init and cleanup around each
// test.
QTEST_MAIN(TestPersons)
#include "test_persons.moc"
