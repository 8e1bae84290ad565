// The export windows headless: the template choice and the field choice, their texts and
// behaviour, and both exports from the browser's entry to the written file.
// With AERION_SHOTS_DIR set, both windows are saved there as PNG files.

#include "exportfixture.h"
#include "output/frmexportarcampos.h"
#include "output/frmexportarexcel.h"
#include "output/templates.h"
#include "store/settings.h"
#include "support/modalsteps.h"
#include "support/stricttest.h"
#include "ui/look.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

namespace {

// Collects the item texts in row order, so a comparison checks the order as well as the names.
QStringList Texts(QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace

class TestExportDialogs : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void templateChoice();
    void emptyListRefused();
    void spreadsheetExportFromTheBrowser();
    void templateOfTheOtherErgometerFromTheBrowser();
    void fieldChoiceFollowsTheErgometer_data();
    void fieldChoiceFollowsTheErgometer();
    void fieldChoiceOptions();
    void fieldChoiceRemembered();
    void textExportFromTheBrowser();
    void shots();

private:
    // Created anew in init and destroyed in cleanup. The station's file opener and save chooser
    // hooks are therefore set only while a test function runs.
    std::unique_ptr<ExportStation> m_station;
};

void TestExportDialogs::init()
{
    // The base init is called explicitly because this override replaces it.
    StrictTest::init();
    m_station = std::make_unique<ExportStation>();
    // The contents do not matter; only the file names are listed. An upper-case .XLTX file and a
    // .txt file let the listing show which files it accepts.
    QVERIFY(WriteFile(m_station->templateFile("MODELO.XLTX"), "x"));
    QVERIFY(WriteFile(m_station->templateFile("notas.txt"), "x"));
}

void TestExportDialogs::cleanup()
{
    // Resetting runs the station's destructor, which clears the opener and chooser hooks before
    // the next init installs new ones.
    m_station.reset();
}

void TestExportDialogs::templateChoice()
{
    TfrmExportarExcel dialog(m_station->paths.templatesFolder);
    QCOMPARE(dialog.windowTitle(), "Exportar Amostragem para o Microsoft Excel...");
    QCOMPARE(dialog.findChild<ui::HeadingStrip*>()->caption(), "Exportar Avaliação");
    QCOMPARE(Control<QLabel>(&dialog, "lbModelos")->text(), "   Exportar com base no modelo:");
    auto* list = Control<QListWidget>(&dialog, "lvModelos");
    // The blank workbook comes first, then the template names without extension in sorted order.
    // MODELO.XLTX is listed despite its upper-case extension, and notas.txt is left out.
    QCOMPARE(Texts(list), (QStringList{BlankWorkbookItem, "Aerion Ciclo", "Aerion Esteira", "MODELO"}));
    auto* exportar = Control<QPushButton>(&dialog, "btExportar");
    QCOMPARE(exportar->text(), "&Exportar");
    QCOMPARE(Control<QPushButton>(&dialog, "btCancelar")->text(), "C&ancelar");

    // The first showing chooses the blank workbook.
    dialog.markFresh();
    dialog.show();
    // Row 0 is the blank workbook item, which has no template file, so the path is empty.
    QCOMPARE(dialog.chosen(), 0);
    QVERIFY(exportar->isEnabled());
    QVERIFY(dialog.templatePath().isEmpty());

    // Row 2 is "Aerion Esteira" in the list above, so the path is that .xltx file in the templates
    // folder.
    list->setCurrentRow(2);
    QCOMPARE(dialog.chosen(), 2);
    QCOMPARE(dialog.templatePath(), m_station->templateFile("Aerion Esteira.xltx"));

    // A click beside the items chooses nothing; exporting then is refused.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->viewport()->width() - 5, list->viewport()->height() - 5));
    // A click on empty viewport space clears the current row, which chosen() reports as -1.
    QCOMPARE(dialog.chosen(), -1);
    QVERIFY(!exportar->isEnabled());
    // Exportar is called directly because the disabled button cannot be clicked. It shows an error
    // and leaves the dialog open and not accepted.
    dialog.Exportar();
    QCOMPARE(m_station->messages.takeText(), "Nenhum modelo selecionado!!");
    QVERIFY(m_station->messages.messages().last().icon == ui::MessageIcon::Error);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != QDialog::Accepted);

    // A later showing keeps the choice.
    list->setCurrentRow(3);
    // Hiding and showing again without markFresh keeps row 3, unlike the first showing, which
    // chose row 0.
    dialog.hide();
    dialog.show();
    QCOMPARE(dialog.chosen(), 3);
}

void TestExportDialogs::emptyListRefused()
{
    // No evaluation has been added, so the export stops with a single error before any save dialog
    // is asked for.
    ExportarExcel(*m_station->dm, 1);
    QCOMPARE(m_station->messages.messages().size(), 1);
    QCOMPARE(m_station->messages.takeText(), "Ao menos uma Amostragem precisa estar selecionada!");
    QVERIFY(m_station->messages.messages().first().icon == ui::MessageIcon::Error);
    QVERIFY(m_station->saveRequests.isEmpty());
}

void TestExportDialogs::spreadsheetExportFromTheBrowser()
{
    m_station->addEvaluation(4, 15, false);
    const QString path = m_station->root.filePath("escolhida.xlsx");
    // An empty answer is returned as the chooser's result and counts as a cancel; the second
    // answer is the file to write.
    m_station->saveAnswers = {QString(), path}; // cancelled first, then chosen
    // The queued No answers the question of whether to show the workbook, so the file opener is
    // never called.
    m_station->messages.answerNext(ui::MessageButton::No);
    int shown = 0;
    ModalSteps* steps = nullptr;
    // Each step selects a template row, calls expectAgain on the running ModalSteps and then
    // clicks Exportar. steps is a pointer filled in after run is built, because these lambdas are
    // made before run exists.
    auto exportWith = [&](int row) {
        return [&, row](QWidget* window) {
            ++shown;
            QCOMPARE(window->objectName(), "frmExportarExcel");
            Control<QListWidget>(window, "lvModelos")->setCurrentRow(row);
            steps->expectAgain();
            Control<QPushButton>(window, "btExportar")->click();
        };
    };
    // Row 0, the blank workbook, ends in the cancelled save; row 2 then writes through the
    // treadmill template.
    ModalSteps run({exportWith(0), exportWith(2)});
    steps = &run;
    ExportarExcel(*m_station->dm, 4);

    // The cancelled save dialog brought the choice back; the second export used the template.
    QCOMPARE(shown, 2);
    QCOMPARE(m_station->saveRequests.size(), 2);
    const SaveRequest& request = m_station->saveRequests.first();
    QCOMPARE(request.folder, m_station->paths.exportFolder);
    QVERIFY(QFileInfo(request.folder).isDir());
    QCOMPARE(request.fileName, "Aerion70-Avaliação4.xlsx");
    QCOMPARE(request.filters, QStringList{"Pasta de Trabalho do Excel (*.xlsx)"});
    const QJsonObject book = ReadWithOpenpyxl(path);
    QCOMPARE(book["sheets"].toArray(), QJsonArray({"Entrada de dados", "Gráfico"}));
    // 02:30 is the total time of sample 15, 15 × 10 s from FillSample, the last of the 15 samples.
    QCOMPARE(CellOf(book, "Entrada de dados", "A22")[0], QJsonValue("02:30"));
    QCOMPARE(m_station->messages.takeText(), "Deseja exibir a Planilha exportada?");
    QVERIFY(m_station->opened.isEmpty());
    // "(1 de 1)": a single evaluation is exported.
    QCOMPARE(m_station->progress.calls.first(), "caption:Exportando... (1 de 1)");
}

// A treadmill evaluation into the cycle ergometer's template: the evaluator is warned and goes
// back to the list for the other template.
void TestExportDialogs::templateOfTheOtherErgometerFromTheBrowser()
{
    m_station->addEvaluation(4, 15, false);
    const QString path = m_station->root.filePath("esteira.xlsx");
    m_station->saveAnswers = {path};
    m_station->messages.answerNext(ui::MessageButton::Yes); // choose another template
    m_station->messages.answerNext(ui::MessageButton::No);  // do not show the workbook
    ModalSteps* steps = nullptr;
    auto exportWith = [&](int row) {
        return [&, row](QWidget* window) {
            Control<QListWidget>(window, "lvModelos")->setCurrentRow(row);
            steps->expectAgain();
            Control<QPushButton>(window, "btExportar")->click();
        };
    };
    ModalSteps run({exportWith(1), exportWith(2)}); // "Aerion Ciclo", then "Aerion Esteira"
    steps = &run;
    ExportarExcel(*m_station->dm, 4);

    // Both steps ran: the cycle template was given up after the Yes answer, then the treadmill
    // template was used.
    QCOMPARE(run.done(), 2);
    const QList<ui::Message>& messages = m_station->messages.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].caption, "Atenção");
    QVERIFY(messages[0].icon == ui::MessageIcon::Question);
    QVERIFY(messages[0].buttons == (ui::MessageButton::Yes | ui::MessageButton::No));
    QCOMPARE(messages[0].text,
             "O modelo \"Aerion Ciclo\" é para avaliações em cicloergômetro, mas a Avaliação 4 "
             "foi feita em esteira: os dados não ficarão nas colunas que o modelo espera.\r"
             "Deseja escolher outro modelo?");
    // There is only one save request, because the warning and its Yes answer come before any file
    // is asked for.
    QCOMPARE(m_station->saveRequests.size(), 1);
    const QJsonObject book = ReadWithOpenpyxl(path);
    QCOMPARE(CellOf(book, "Entrada de dados", "C5")[0], QJsonValue("Inclinação"));
    // 8.001 is VE of sample 1, 8 + 1/1000 in FillSample.
    QCOMPARE(CellOf(book, "Entrada de dados", "H8")[0], QJsonValue(8.001));
}

void TestExportDialogs::fieldChoiceFollowsTheErgometer_data()
{
    QTest::addColumn<bool>("cycle");
    QTest::newRow("treadmill") << false;
    QTest::newRow("cycle") << true;
}

void TestExportDialogs::fieldChoiceFollowsTheErgometer()
{
    QFETCH(bool, cycle);
    // Every field was chosen last time, even those of the other ergometer.
    StationSettings settings = StationSettings::current();
    // Every field is switched on and ecOp set to 2, the value that fieldChoiceRemembered shows for
    // "Somente Campos selecionados". The dialog therefore starts with the list in use.
    for (int item = 0; item < ExportItemCount; ++item)
        QVERIFY(settings.setExportField(item, true));
    QVERIFY(settings.setEcOp(2));
    TfrmExportarCampos dialog(cycle);
    QCOMPARE(dialog.windowTitle(), "Exportar...");
    auto* list = Control<QListWidget>(&dialog, "clCampos");
    QCOMPARE(list->count(), ExportItemCount);
    QCOMPARE(list->item(0)->text(), "--------------------- Avaliação ---------------------");
    // Item 26 names the load in the ergometer's unit: watts on the cycle, km/h on the treadmill.
    QCOMPARE(list->item(26)->text(), cycle ? "Carga (watts)" : "Carga (km/h)");
    QCOMPARE(list->item(1)->sizeHint().height(), 21);
    dialog.show();
    // Items that do not apply to this ergometer are disabled and shown unchecked, even though
    // their stored setting is on.
    for (int item = 0; item < ExportItemCount; ++item) {
        const bool enabled = ExportItemEnabled(item, cycle);
        QCOMPARE(list->item(item)->flags().testFlag(Qt::ItemIsEnabled), enabled);
        QCOMPARE(list->item(item)->checkState(), enabled ? Qt::Checked : Qt::Unchecked);
    }
}

void TestExportDialogs::fieldChoiceOptions()
{
    TfrmExportarCampos dialog(false);
    dialog.show();
    auto* todos = Control<QRadioButton>(&dialog, "rbTodos");
    auto* selecionados = Control<QRadioButton>(&dialog, "rbSelecionados");
    auto* list = Control<QListWidget>(&dialog, "clCampos");
    auto* confirmar = Control<QPushButton>(&dialog, "btConfirmar");
    QCOMPARE(todos->text(), "Todos os Campos");
    QCOMPARE(selecionados->text(), "Somente Campos selecionados:");
    QCOMPARE(confirmar->text(), "&Confirmar");
    QCOMPARE(Control<QPushButton>(&dialog, "btCancelar")->text(), "C&ancelar");
    // No configuration yet: every field, the list out of use.
    QVERIFY(todos->isChecked());
    QVERIFY(!list->isEnabled());
    QVERIFY(confirmar->isEnabled());
    selecionados->click();
    QVERIFY(list->isEnabled());
    QVERIFY(!confirmar->isEnabled());
    // Under the selected-fields option Confirmar follows the checks: one checked item enables it,
    // and unchecking it disables it again.
    list->item(38)->setCheckState(Qt::Checked);
    QVERIFY(confirmar->isEnabled());
    list->item(38)->setCheckState(Qt::Unchecked);
    QVERIFY(!confirmar->isEnabled());
    todos->click();
    QVERIFY(confirmar->isEnabled());
    confirmar->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    for (bool chosen : dialog.choice())
        QVERIFY(chosen);
    QCOMPARE(StationSettings::current().ecOp(), 1);
}

void TestExportDialogs::fieldChoiceRemembered()
{
    {
        // The first dialog lives in its own block, so it is gone before the settings are read
        // back.
        TfrmExportarCampos dialog(false);
        dialog.show();
        Control<QRadioButton>(&dialog, "rbSelecionados")->click();
        auto* list = Control<QListWidget>(&dialog, "clCampos");
        for (int item : {1, 25, 38})
            list->item(item)->setCheckState(Qt::Checked);
        // Calling Confirmar directly stores the choice in the dialog and in the station settings.
        dialog.Confirmar();
        for (int item = 0; item < ExportItemCount; ++item)
            QCOMPARE(dialog.choice()[item], item == 1 || item == 25 || item == 38);
    }
    const StationSettings settings = StationSettings::current();
    QCOMPARE(settings.ecOp(), 2);
    for (int item = 0; item < ExportItemCount; ++item)
        QCOMPARE(settings.exportField(item), item == 1 || item == 25 || item == 38);

    // A new dialog takes both the option and the three checks from the stored settings.
    TfrmExportarCampos again(false);
    again.show();
    QVERIFY(Control<QRadioButton>(&again, "rbSelecionados")->isChecked());
    auto* list = Control<QListWidget>(&again, "clCampos");
    QVERIFY(list->isEnabled());
    for (int item = 0; item < ExportItemCount; ++item)
        QCOMPARE(list->item(item)->checkState() == Qt::Checked, item == 1 || item == 25 || item == 38);
    // "Todos os Campos" leaves the field keys as they were.
    Control<QRadioButton>(&again, "rbTodos")->click();
    again.Confirmar();
    QCOMPARE(StationSettings::current().ecOp(), 1);
    // Field 25 stays on and 26 stays off, as the first dialog stored them.
    QVERIFY(StationSettings::current().exportField(25));
    QVERIFY(!StationSettings::current().exportField(26));
}

void TestExportDialogs::textExportFromTheBrowser()
{
    // Three cycle samples keep the written text file short enough to count its lines.
    m_station->addEvaluation(4, 3, true);
    // Cancelling the field choice writes nothing and asks for no file.
    ModalSteps cancel({[](QWidget* window) { Control<QPushButton>(window, "btCancelar")->click(); }});
    ExportarTexto(*m_station->dm, 4);
    // done() counts the steps that ran, here the single cancel.
    QCOMPARE(cancel.done(), 1);
    QVERIFY(m_station->saveRequests.isEmpty());

    const QString path = m_station->root.filePath("campos.txt");
    m_station->saveAnswers = {path};
    ModalSteps confirm({[](QWidget* window) { Control<QPushButton>(window, "btConfirmar")->click(); }});
    ExportarTexto(*m_station->dm, 4);
    QCOMPARE(m_station->saveRequests.size(), 1);
    const SaveRequest& request = m_station->saveRequests.first();
    QCOMPARE(request.folder, m_station->paths.exportFolder);
    QCOMPARE(request.fileName, "Aerion70-Avaliação4");
    QCOMPARE(request.filters, (QStringList{"Arquivo de Texto (tabulado) (*.txt)",
                                           "Arquivo de Texto (separado por vígula) (*.csv)"}));
    QCOMPARE(request.filter, 1);
    const QStringList lines = QString::fromUtf8(ReadFile(path)).split("\r\n");
    QCOMPARE(lines.size(), 10); // 3 header lines, the empty one, titles, units, 3 samples, the last line end
    QVERIFY(lines[4].startsWith("Tempo\tCarga\tCarga\tVE\t"));
    // Sample 1 from FillSample: time 10 s, load 1.001, load in kgf·m 2.001 and VE 8.001. The
    // fields are tab-separated with a decimal comma.
    QVERIFY(lines[6].startsWith("00:10\t1,001\t2,001\t8,001\t"));
    QCOMPARE(m_station->progress.calls.first(), "caption:Exportando...");
}

void TestExportDialogs::shots()
{
    // Without the variable the test is skipped, so ordinary runs write no images.
    const QString folder = qEnvironmentVariable("AERION_SHOTS_DIR");
    if (folder.isEmpty())
        QSKIP("AERION_SHOTS_DIR is not set");
    QDir().mkpath(folder);
    TfrmExportarExcel excel(m_station->paths.templatesFolder);
    // markFresh makes the shot show the blank workbook chosen, as on a first showing.
    excel.markFresh();
    excel.show();
    QVERIFY(excel.grab().save(folder + "/frmExportarExcel.png"));
    TfrmExportarCampos campos(true);
    campos.show();
    // The selected-fields option is clicked so the field list is captured enabled.
    Control<QRadioButton>(&campos, "rbSelecionados")->click();
    QVERIFY(campos.grab().save(folder + "/frmExportarCampos.png"));
}

// QTEST_MAIN rather than the GUI-less form, because the dialogs need a QApplication.
QTEST_MAIN(TestExportDialogs)
#include "test_exportdialogs.moc"
