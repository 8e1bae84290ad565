/*
 * Tests the parameters dialog and its mean heart rate options dialog against a configuration file
 * kept under a fresh temporary root for each test function. init points the station paths at that
 * root and creates a message recorder and a station link with no ports, and cleanup frees them in
 * reverse order. The tests read and write settings through a new StationSettings opened on
 * Paths().configFile, so checking that the file does not exist proves that nothing was written.
 * Modal child dialogs are driven through OnNextModal, which queues the work before the click that
 * opens them.
 */
#include "calibration/frmcalibracao.h"
#include "link/stationlink.h"
#include "setup/frmparametros.h"
#include "setup/frmparametrosfcmed.h"
#include "setup/frmparametrosrules.h"
#include "store/paths.h"
#include "store/settings.h"
#include "support/files.h"
#include "support/fulldisk.h"
#include "support/linkdevices.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"
#include "support/windowshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Searches children at any depth by object name and returns null when none matches; the tests use
// the result without checking it.
template <typename T> T* Find(QWidget& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

// Builds a new settings object on the current configuration file at each call, so a read after a
// confirmation sees what the dialog wrote.
StationSettings Settings()
{
    return StationSettings(Paths().configFile);
}

// Runs work on the modal dialog that opens next, once it shows.
void OnNextModal(std::function<void(QDialog&)> work)
{
    // A zero-delay timer fires only when an event loop runs, and the next one to run is the loop
    // of the modal dialog being opened, so the active modal widget is that dialog.
    QTimer::singleShot(0, [work = std::move(work)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Inside the lambda a failed QVERIFY returns only from the lambda, but QtTest still
        // records the failure.
        QVERIFY(dialog);
        work(*dialog);
    });
}

} // namespace

class TestParametros : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheStoredValues();
    void samplingPeriod_data();
    void samplingPeriod();
    void modeEnablesTheThirtySecondMark();
    void indexOnConfirmation_data();
    void indexOnConfirmation();
    void indexIsRewrittenWhenLeft();
    void cancelWritesNothing();
    void unwritableFileKeepsTheDialogOpen();
    void fullDiskKeepsTheFile();
    void meanHeartRateOptions_data();
    void meanHeartRateOptions();
    void calibrationIndexIsTakenBack_data();
    void calibrationIndexIsTakenBack();
    void layout();

private:
    // Owns the temporary root; it is freed last in cleanup, after the objects that may still use
    // files under it.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<StationLink> m_station;
};

void TestParametros::init()
{
    StrictTest::init();
    m_root = std::make_unique<QTemporaryDir>();
    // From here on configFile lies under the empty temporary root and does not exist until
    // something writes it.
    QVERIFY(InstallStationPaths(StationPaths::underRoot(m_root->path())));
    m_messages = std::make_unique<MessageRecorder>();
    // A link with no serial ports, so the dialogs never reach hardware.
    m_station = std::make_unique<StationLink>(NoPorts());
}

void TestParametros::cleanup()
{
    // Frees the station link first, then the recorder, then the root: the reverse of init.
    m_station.reset();
    m_messages.reset();
    m_root.reset();
}

void TestParametros::opensWithTheStoredValues()
{
    TfrmParametros dialog(*m_station);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Parâmetros"));
    // A new station: the defaults.
    QCOMPARE(Find<QComboBox>(dialog, "cpTempoAmostragem")->currentText(), QStringLiteral("10"));
    auto* countdown = Find<QSpinBox>(dialog, "cpTempoRegressivo");
    QCOMPARE(countdown->value(), 0);
    QCOMPARE(countdown->minimum(), 0);
    QCOMPARE(countdown->maximum(), 300);
    QVERIFY(Find<QRadioButton>(dialog, "cpAutomatica")->isChecked());
    QCOMPARE(Find<QRadioButton>(dialog, "cpAutomatica")->text(), QStringLiteral("Automática"));
    QCOMPARE(Find<QRadioButton>(dialog, "cpManual")->text(), QStringLiteral("Manual"));
    QCOMPARE(Find<QCheckBox>(dialog, "cpExibirFC30s")->text(),
             QStringLiteral("Exibir marcação fixa da FC a cada 30 seg."));
    QVERIFY(!Find<QCheckBox>(dialog, "cpExibirFC30s")->isChecked());
    // The default index is shown with a comma decimal and six places.
    QCOMPARE(Find<QLineEdit>(dialog, "cpIC")->text(), QStringLiteral("0,027000"));
    QCOMPARE(Find<QPushButton>(dialog, "btFCModa")->text(), QStringLiteral("&H FCModa"));
    QVERIFY(Find<QPushButton>(dialog, "btCalPulsoMM"));
    QStringList captions;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        captions << label->text();
    QVERIFY(captions.contains(QStringLiteral("Tempo das Amostras em segundos")));
    QVERIFY(captions.contains(QStringLiteral("Tempo Regressivo para Início do Teste em segundos")));
    QVERIFY(captions.contains(QStringLiteral("Índice de Calibração (Litro x Pulso)")));

    // Stored values, the index as it was written.
    {
        // The block ends this settings object before the second dialog reads the file.
        StationSettings settings = Settings();
        settings.setTempoRegressivo(45);
        settings.setIC(QStringLiteral("0,0300"));
        settings.setAquisicaoFC(false);
        settings.setExibirFC30s(true);
    }
    TfrmParametros stored(*m_station);
    QCOMPARE(Find<QSpinBox>(stored, "cpTempoRegressivo")->value(), 45);
    // A stored index is shown exactly as written, here with four places rather than six.
    QCOMPARE(Find<QLineEdit>(stored, "cpIC")->text(), QStringLiteral("0,0300"));
    QVERIFY(Find<QRadioButton>(stored, "cpManual")->isChecked());
    QVERIFY(Find<QCheckBox>(stored, "cpExibirFC30s")->isChecked());
    // Manual acquisition disables the 30 s mark even when it is stored as checked.
    QVERIFY(!Find<QCheckBox>(stored, "cpExibirFC30s")->isEnabled());
}

// A stored period is matched as text against the list's entries: "5" does not match "05", and "20"
// is not in the list.
void TestParametros::samplingPeriod_data()
{
    QTest::addColumn<QString>("stored"); // "-" for no key
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");

    QTest::newRow("no key") << "-"
                            << "10"
                            << "10";
    QTest::newRow("05") << "05"
                        << "05"
                        << "05";
    QTest::newRow("30") << "30"
                        << "30"
                        << "30";
    // Not one of the list's texts: no choice, and an empty value written.
    QTest::newRow("5") << "5"
                       << ""
                       << "";
    QTest::newRow("20") << "20"
                        << ""
                        << "";
}

void TestParametros::samplingPeriod()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, written);

    if (stored != QLatin1String("-")) {
        QVERIFY(Settings().setTempoAmostragem(stored));
        // For "5" the shown text is empty, indexOf gives -1, and SamplingPeriodRow must also give
        // -1.
        QCOMPARE(SamplingPeriodRow(stored), int(SamplingPeriodTexts().indexOf(shown)));
    }
    TfrmParametros dialog(*m_station);
    auto* list = Find<QComboBox>(dialog, "cpTempoAmostragem");
    // The list has four fixed entries whatever is stored.
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentText(), shown);
    // Confirming without a change writes back the current text, so a period with no matching entry
    // is written as an empty value.
    QTest::mouseClick(Find<QPushButton>(dialog, "btConfirmar"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Settings().tempoAmostragemText(), written);
}

void TestParametros::modeEnablesTheThirtySecondMark()
{
    QVERIFY(Settings().setExibirFC30s(true));
    TfrmParametros dialog(*m_station);
    dialog.show();
    auto* mark = Find<QCheckBox>(dialog, "cpExibirFC30s");
    QVERIFY(mark->isEnabled());
    QVERIFY(mark->isChecked());

    // Switching to manual disables the mark, and switching back to automatic enables it again.
    Find<QRadioButton>(dialog, "cpManual")->click();
    QVERIFY(!mark->isEnabled());
    QVERIFY(!dialog.automaticAcquisition());
    Find<QRadioButton>(dialog, "cpAutomatica")->click();
    QVERIFY(mark->isEnabled());
    QVERIFY(dialog.automaticAcquisition());
    // The mark is unchecked while it is enabled, then acquisition goes back to manual before
    // confirming.
    mark->click();
    QVERIFY(!dialog.thirtySecondMark());
    Find<QRadioButton>(dialog, "cpManual")->click();

    // Nothing is written before "&Confirmar".
    QVERIFY(Settings().aquisicaoFC());
    QTest::mouseClick(Find<QPushButton>(dialog, "btConfirmar"), Qt::LeftButton);
    QVERIFY(!Settings().aquisicaoFC());
    // The unchecked mark is written as false, even though it was disabled at the time of
    // confirmation.
    QVERIFY(!Settings().exibirFC30s());
}

void TestParametros::indexOnConfirmation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("written");

    // Zero in any form, an empty field and a lone comma are all refused; an accepted index is
    // written exactly as typed.
    QTest::newRow("0") << "0" << false << "";
    QTest::newRow("0,000000") << "0,000000" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("lone comma") << "," << false << "";
    QTest::newRow("0,030000") << "0,030000" << true << "0,030000";
    QTest::newRow("as typed") << "0,0300" << true << "0,0300";
}

void TestParametros::indexOnConfirmation()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, written);

    TfrmParametros dialog(*m_station);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* index = Find<QLineEdit>(dialog, "cpIC");
    // Typed straight into the field, without leaving it.
    index->setText(typed);
    // click() leaves focus in the field, so the check below shows that a refusal puts focus back
    // on it.
    Find<QPushButton>(dialog, "btConfirmar")->click();
    if (accepted) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_messages->messages().isEmpty());
        QCOMPARE(Settings().icText(), written);
        return;
    }
    // A refused index keeps the dialog open, shows one error message, puts focus back on the field
    // and writes no file.
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->messages().first().caption, QStringLiteral("Erro"));
    QCOMPARE(m_messages->messages().first().icon, ui::MessageIcon::Error);
    QCOMPARE(m_messages->takeText(), QStringLiteral("Índice de Correção inválido. Deve ser maoir que 0!"));
    QCOMPARE(QApplication::focusWidget(), index);
    QVERIFY(!QFile::exists(Paths().configFile));
}

void TestParametros::indexIsRewrittenWhenLeft()
{
    TfrmParametros dialog(*m_station);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* index = Find<QLineEdit>(dialog, "cpIC");
    index->setFocus();
    index->clear();
    // Letters and points are not part of a number here.
    QTest::keyClicks(index, QStringLiteral("0,0a3.b"));
    // Only digits and the comma reach the field: "0,0a3.b" keeps "0", ",", "0" and "3".
    QCOMPARE(index->text(), QStringLiteral("0,03"));
    // Enter moves on, and leaving the field rewrites it.
    QTest::keyClick(index, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != index);
    // Leaving the field rewrites "0,03" with six decimals.
    QCOMPARE(index->text(), QStringLiteral("0,030000"));

    index->setFocus();
    // setText bypasses the key filter, so two commas reach the field, and leaving it rewrites them
    // as zero.
    index->setText(QStringLiteral(",,"));
    QTest::keyClick(index, Qt::Key_Tab);
    QCOMPARE(index->text(), QStringLiteral("0,000000"));
}

void TestParametros::cancelWritesNothing()
{
    TfrmParametros dialog(*m_station);
    // Every field is changed before cancelling, and none of the changes may reach the file.
    Find<QComboBox>(dialog, "cpTempoAmostragem")->setCurrentIndex(0);
    Find<QSpinBox>(dialog, "cpTempoRegressivo")->setValue(30);
    Find<QRadioButton>(dialog, "cpManual")->click();
    Find<QLineEdit>(dialog, "cpIC")->setText(QStringLiteral("0,03"));
    QTest::mouseClick(Find<QPushButton>(dialog, "btCancelar"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(Paths().configFile));
}

void TestParametros::unwritableFileKeepsTheDialogOpen()
{
    // A folder where the configuration file should be: nothing can be written there.
    QVERIFY(QDir().mkpath(Paths().configFile));
    TfrmParametros dialog(*m_station);
    Find<QPushButton>(dialog, "btConfirmar")->click();
    // The failed write leaves the dialog open, and its result is still the Rejected value it had.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->takeText(),
             QStringLiteral("Não foi possível gravar o arquivo ") + Paths().configFile);

    // The options dialog writes the same file and reports the same failure.
    TfrmParametrosFCMed options;
    Find<QPushButton>(options, "btConfirmar")->click();
    QCOMPARE(options.result(), int(QDialog::Rejected));
    // The recorder keeps all messages, so the second failure makes the count two.
    QCOMPARE(m_messages->messages().size(), 2);
    QCOMPARE(m_messages->takeText(),
             QStringLiteral("Não foi possível gravar o arquivo ") + Paths().configFile);
}

void TestParametros::fullDiskKeepsTheFile()
{
    FullDisk disk;
    // The temporary root is replaced by the one on FullDisk for this test only.
    QVERIFY(InstallStationPaths(StationPaths::underRoot(disk.path())));
    // The second setter runs only if the first one succeeded.
    QVERIFY(Settings().setIC(QStringLiteral("0,031000")) &&
            Settings().setTempoAmostragem(QStringLiteral("05")));
    const QByteArray before = ReadFile(Paths().configFile);
    TfrmParametros dialog(*m_station);
    Find<QComboBox>(dialog, "cpTempoAmostragem")->setCurrentIndex(2);
    Find<QLineEdit>(dialog, "cpIC")->setText(QStringLiteral("0,029000"));
    // The disk is filled after the dialog has read the file and before it writes, and it is
    // released once the click has returned.
    QVERIFY(disk.fill());
    Find<QPushButton>(dialog, "btConfirmar")->click();
    disk.release();

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->takeText(),
             QStringLiteral("Não foi possível gravar o arquivo ") + Paths().configFile);
    // Not emptied: the next start reads the index and the period it had.
    QCOMPARE(ReadFile(Paths().configFile), before);
    QCOMPARE(Settings().icText(), QStringLiteral("0,031000"));
    // The stored text "05" is read back as the number 5.
    QCOMPARE(Settings().tempoAmostragem(), 5);
}

void TestParametros::meanHeartRateOptions_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestParametros::meanHeartRateOptions()
{
    QFETCH(bool, confirm);
    // The log option starts checked and the display option starts unchecked, so each box's later
    // value shows whether the dialog wrote it.
    QVERIFY(Settings().setLogFCFCMed(true));
    TfrmParametros dialog(*m_station);
    dialog.show();
    bool checked = false;
    OnNextModal([&](QDialog& options) {
        QCOMPARE(options.windowTitle(), QStringLiteral("Parâmetros FC Med"));
        auto* show = Find<QCheckBox>(options, "cbFCMed_Exibir");
        auto* log = Find<QCheckBox>(options, "cbFC_Log");
        QCOMPARE(show->text(), QStringLiteral("Exibir FC Med"));
        QCOMPARE(log->text(), QStringLiteral("Gravar Log FC x FC Med"));
        // Records the starting state before toggling: display off and log on.
        checked = !show->isChecked() && log->isChecked();
        show->click();
        log->click();
        Find<QPushButton>(options, confirm ? "btConfirmar" : "btCancelar")->click();
    });
    // The click returns only after the options dialog's event loop ends, so checked has been set
    // by then.
    QTest::mouseClick(Find<QPushButton>(dialog, "btFCModa"), Qt::LeftButton);
    QVERIFY(checked);
    // Confirming writes both toggled boxes; cancelling leaves the display option at false and the
    // log option at true.
    QCOMPARE(Settings().aquisicaoFCMed(), confirm);
    QCOMPARE(Settings().logFCFCMed(), !confirm);
    // The parameters dialog itself is still open, its own keys unwritten.
    QVERIFY(dialog.isVisible());
}

void TestParametros::calibrationIndexIsTakenBack_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("index");
    // 3 litres over 111 pulses is 0.027027..., shown with six decimals; cancelling keeps the
    // default 0,027000.
    QTest::newRow("confirmed") << true << "0,027027";
    QTest::newRow("cancelled") << false << "0,027000";
}

void TestParametros::calibrationIndexIsTakenBack()
{
    QFETCH(bool, confirm);
    QFETCH(QString, index);
    TfrmParametros dialog(*m_station);
    dialog.show();
    OnNextModal([&](QDialog& calibration) {
        QVERIFY(qobject_cast<TfrmCalibracao*>(&calibration));
        const auto typeInto = [&](const char* display, const char* edit, const QString& text) {
            // Clicking the display label opens its edit field, and Enter after typing takes the
            // value.
            QTest::mouseClick(Find<QLabel>(calibration, display), Qt::LeftButton);
            QTest::keyClicks(Find<QLineEdit>(calibration, edit), text);
            QTest::keyClick(Find<QLineEdit>(calibration, edit), Qt::Key_Return);
        };
        typeInto("instLitro", "cpLitro", QStringLiteral("3"));
        typeInto("instPulso", "cpPulso", QStringLiteral("111"));
        Find<QPushButton>(calibration, confirm ? "btConfirmar" : "btCancelar")->click();
    });
    QTest::mouseClick(Find<QPushButton>(dialog, "btCalPulsoMM"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>(dialog, "cpIC")->text(), index);
    // The calibration result only goes back into the field; nothing is written until the
    // parameters dialog confirms.
    QVERIFY(!QFile::exists(Paths().configFile));
}

void TestParametros::layout()
{
    TfrmParametros dialog(*m_station);
    // Checks the layout of each dialog and saves a shot of it under the given name.
    CheckLayoutAndSave(dialog, QStringLiteral("parametros"));
    TfrmParametrosFCMed options;
    CheckLayoutAndSave(options, QStringLiteral("parametros-fcmed"));
}

QTEST_MAIN(TestParametros)
#include "test_parametros.moc"
