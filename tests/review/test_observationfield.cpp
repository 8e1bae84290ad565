// An evaluation's observation and the calibration index recorded with it share one stored field.
// Notes as evaluators type them ("|", line breaks, quotes, ";") go through every path that writes
// the field (the store after a test, the editor's "Observações", the threshold dialog's memo) and
// every path that reads it (the browser's list, the editor and the threshold dialog when they open,
// the report's "Í.C.", the exports' index); stored fields of older versions read as they did.

#include "browserfixture.h"
#include "endoftest/storedevaluation.h"
#include "output/exportsource.h"
#include "output/pdfread.h"
#include "output/reportprint.h"
#include "output/textexport.h"
#include "review/frmeditaravaliacao.h"
#include "support/stricttest.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

constexpr double RecordedIc = 0.0298;
const QString recordedIndex = QStringLiteral("0,029800");

} // namespace

class TestObservationField : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_station.reset(); }

    void typedNotesKeepTheirText_data();
    void typedNotesKeepTheirText();
    void olderStoredFields_data();
    void olderStoredFields();

private:
    // Evaluation n stored as at the end of a test, with the note and the recorded index.
    void storeTest(int n, const QString& note);
    QString stored(int n) const;
    // The editor ("&Salvar") or the threshold dialog ("&Confirmar") opened on evaluation n: its
    // "Observações" shows `shown`; `typed`, when given, replaces it; then saved.
    enum class Window { Editor, Thresholds };
    void saveIn(Window window, int n, const QString& shown, const std::optional<QString>& typed = {});
    // The note shown by the browser's list, the exports and the report, and the index they read.
    void checkReads(int n, const QString& note, const QString& index, bool report = false);

    std::unique_ptr<BrowserStation> m_station;
};

void TestObservationField::init()
{
    StrictTest::init();
    m_station = std::make_unique<BrowserStation>();
}

void TestObservationField::storeTest(int n, const QString& note)
{
    auto dados = StagedEvaluation(m_station->esteira, 12, 10, [](int k) { return 100 + 3 * k; });
    dados->Avaliacao = n;
    dados->Grupo = 1;
    dados->Observacao = note;
    StoreSettings settings;
    settings.ic = RecordedIc;
    m_station->messages.expect(QStringLiteral("Avaliação %1 foi salva com sucesso!").arg(dados->Avaliacao));
    QCOMPARE(StoreEvaluation(*dados, m_station->esteira, settings, m_station->services), StoreResult::Stored);
}

QString TestObservationField::stored(int n) const
{
    RawDb raw(m_station->paths.databaseFile);
    return raw.scalar("SELECT Observacao FROM AVALIACOES WHERE Avaliacao = ?", {n}).toString();
}

void TestObservationField::saveIn(Window window, int n, const QString& shown,
                                  const std::optional<QString>& typed)
{
    QString memo;
    if (window == Window::Thresholds)
        m_station->messages.answerNext(ui::MessageButton::Yes); // "Salvar Avaliação?"
    m_station->messages.expect(QStringLiteral("Avaliação %1 foi salva com sucesso!").arg(n));
    ModalSteps steps({[&](QWidget* dialog) {
        auto* obs = Control<QPlainTextEdit>(dialog, "cpObs");
        memo = obs->toPlainText();
        if (typed)
            obs->setPlainText(*typed);
        Control<QPushButton>(dialog, window == Window::Editor ? "btSalvar" : "btConfirmar")->click();
    }});
    TProtocolo protocolo;
    TDados& dados = *m_station->buffer;
    StoreServices& services = m_station->services;
    QCOMPARE(window == Window::Editor ? EditStoredHeader(n, 10, dados, protocolo, services)
                                      : EditStoredThresholds(n, 10, dados, protocolo, services),
             StoreResult::Stored);
    QCOMPARE(steps.done(), 1);
    QCOMPARE(memo, shown);
}

void TestObservationField::checkReads(int n, const QString& note, const QString& index, bool report)
{
    // The browser's list.
    auto browser = m_station->browser();
    browser->show();
    QVERIFY(browser->selectAvaliacao(n));
    const QTableView* list = Control<QTableView>(browser.get(), "dbAvaliacoes");
    const QModelIndex cell = list->model()->index(list->currentIndex().row(),
                                                  m_station->dm->qAvaliacoes()->columnOf("Observacao"));
    QCOMPARE(cell.data().toString(), note);

    // The exports' source and the text export's "Índice de Calibração".
    ExportSource source;
    QVERIFY(ReadExportSource(*m_station->dm, n, source));
    QCOMPARE(source.shownText("Observacao"), note);
    QCOMPARE(source.calibrationIndex(), index);
    ExportChoice onlyTheIndex{};
    onlyTheIndex[10] = true;
    const QString text = m_station->root.filePath("indice.csv");
    QVERIFY(WriteTextExport(source, onlyTheIndex, text, m_station->progress));
    // The value line is left out when it is empty.
    QCOMPARE(QString::fromUtf8(ReadFile(text)),
             "Índice de Calibração\r\n\r\n" + (index.isEmpty() ? "" : index + "\r\n"));

    // The report's "Í.C.", read back from the PDF.
    if (!report)
        return;
    QString error;
    const std::unique_ptr<ReportDocument> document =
        PrepareReport(*m_station->dm, n, m_station->progress, error);
    QVERIFY2(document, qPrintable(error));
    const QString pdf = m_station->root.filePath("relatorio.pdf");
    QVERIFY(document->writePdf(pdf));
    QVERIFY2(LineWith(PdfPageText(pdf, 1), "Í.C.").contains("Í.C. : " + index),
             qPrintable(LineWith(PdfPageText(pdf, 1), "Í.C.")));
}

void TestObservationField::typedNotesKeepTheirText_data()
{
    QTest::addColumn<QString>("note");
    QTest::newRow("a bar, quotes and a semicolon") << R"(PA 12|8 "ok"; fim)";
    QTest::newRow("line breaks around a bar") << "LINHA 1\nLINHA 2|B\nFIM";
    QTest::newRow("ends with a bar") << "SEM QUEIXAS|";
    QTest::newRow("looks like an index") << "1,5|2,5";
    QTest::newRow("only a bar") << "|";
    QTest::newRow("empty") << "";
}

void TestObservationField::typedNotesKeepTheirText()
{
    QFETCH(QString, note);

    // Typed in the editor over a test stored with another note.
    storeTest(1, QStringLiteral("SEM QUEIXAS"));
    saveIn(Window::Editor, 1, QStringLiteral("SEM QUEIXAS"), note);
    QCOMPARE(stored(1), note + "|" + recordedIndex);
    checkReads(1, note, recordedIndex, true);

    // Opened again and saved unchanged, by the editor and by the threshold dialog: nothing is lost.
    saveIn(Window::Editor, 1, note);
    QCOMPARE(stored(1), note + "|" + recordedIndex);
    saveIn(Window::Thresholds, 1, note);
    QCOMPARE(stored(1), note + "|" + recordedIndex);

    // Typed in the threshold dialog's memo.
    const QString revised = note + "\nREVISTO | \"2\"";
    saveIn(Window::Thresholds, 1, note, revised);
    QCOMPARE(stored(1), revised + "|" + recordedIndex);
    checkReads(1, revised, recordedIndex);

    // Stored as at the end of a test.
    storeTest(2, note);
    QCOMPARE(stored(2), note + "|" + recordedIndex);
    checkReads(2, note, recordedIndex);
}

void TestObservationField::olderStoredFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("savedAgain");
    QTest::newRow("a bar in the note") << "PA 12|8|0,027000"
                                       << "PA 12|8"
                                       << "0,027000"
                                       << "PA 12|8|0,027000";
    QTest::newRow("the index with a point") << "SEM QUEIXAS|0.031500"
                                            << "SEM QUEIXAS"
                                            << "0.031500"
                                            << "SEM QUEIXAS|0,031500";
    QTest::newRow("only the index") << "|0,027000"
                                    << ""
                                    << "0,027000"
                                    << "|0,027000";
    QTest::newRow("no index at all") << "TEXTO SEM INDICE"
                                     << "TEXTO SEM INDICE"
                                     << ""
                                     << "TEXTO SEM INDICE|0,000000";
}

void TestObservationField::olderStoredFields()
{
    QFETCH(QString, field);
    QFETCH(QString, note);
    QFETCH(QString, index);
    QFETCH(QString, savedAgain);
    storeTest(1, QString());
    RawDb(m_station->paths.databaseFile)
        .exec("UPDATE AVALIACOES SET Observacao = ? WHERE Avaliacao = 1", {field});
    QVERIFY(m_station->dm->refresh(Table::Avaliacoes));
    checkReads(1, note, index);
    saveIn(Window::Editor, 1, note);
    QCOMPARE(stored(1), savedAgain);
}

QTEST_MAIN(TestObservationField)
#include "test_observationfield.moc"
