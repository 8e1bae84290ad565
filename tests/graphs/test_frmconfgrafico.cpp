/*
 * Tests the chart-variables dialog TfrmConfGrafico against a configuration file in a fresh
 * temporary root for each test. When the dialog is built, it reads five boolean keys from that
 * file into five checkboxes. It keeps Confirmar enabled only while at least one box is checked,
 * writes every key back on Confirmar, and writes nothing on Cancelar. The helpers below read the
 * boxes in one fixed order, and every expected list follows that order.
 */
#include "graphs/frmconfgrafico.h"
#include "store/paths.h"
#include "support/files.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"
#include "ui/look.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Object names of the five checkboxes, in the order of the captions in showsTheDesignedWindow, of
// the keys GraficoVE, GraficoVEMed, GraficoVE4, GraficoFC and GraficoVO2, and of every expected
// QList<bool> below.
const QStringList Boxes{"cpVE", "cpVEMed", "cpVE4", "cpFC", "cpVO2"};

// findChild gives null when no child has that name, and the callers dereference the result without
// a check.
QCheckBox* box(QWidget& dialog, const QString& name)
{
    return dialog.findChild<QCheckBox*>(name);
}

QPushButton* button(QWidget& dialog, const QString& name)
{
    return dialog.findChild<QPushButton*>(name);
}

// Returns one state per entry of Boxes, in the same order, so the result compares directly with a
// literal list.
QList<bool> checked(QWidget& dialog)
{
    QList<bool> states;
    for (const QString& name : Boxes)
        states.append(box(dialog, name)->isChecked());
    return states;
}

} // namespace

class TestFrmConfGrafico : public StrictTest
{
    Q_OBJECT

private slots:
    void init();

    void showsTheDesignedWindow();
    void readsTheKeys_data();
    void readsTheKeys();
    void confirmarNeedsOneBox_data();
    void confirmarNeedsOneBox();
    void confirmarWritesEveryKey();
    void cancelarWritesNothing();
    void unwritableFileKeepsTheDialogOpen();

private:
    // Replacing this in init destroys the previous directory, so each test starts with no
    // configuration file.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestFrmConfGrafico::init()
{
    StrictTest::init();
    dir_ = std::make_unique<QTemporaryDir>();
    // Points Paths().configFile into the new directory, and this must happen before any dialog is
    // built, since the dialog reads the file when it is constructed.
    QVERIFY(InstallStationPaths(StationPaths::underRoot(dir_->path())));
}

void TestFrmConfGrafico::showsTheDesignedWindow()
{
    TfrmConfGrafico dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Configuração do Gráfico..."));
    QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
    QCOMPARE(dialog.palette().color(QPalette::Window), ui::WindowBackground);
    QCOMPARE(dialog.findChild<ui::HeadingStrip*>()->caption(), QStringLiteral("Gráfico"));
    // The prompt label is found by its text, scanning every label.
    bool prompt = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        prompt |= label->text() == QStringLiteral("Selecione as variáveis que deseja ver no Gráfico:");
    QVERIFY(prompt);
    const QStringList captions{"VE (l/min)", "VE Média Min.", "VE4 ", "FC (bpm)", "VO2"};
    for (int i = 0; i < Boxes.size(); ++i)
        QCOMPARE(box(dialog, Boxes[i])->text(), captions[i]);
    QCOMPARE(button(dialog, "btConfirmar")->text(), QStringLiteral("&Confirmar"));
    QCOMPARE(button(dialog, "btCancelar")->text(), QStringLiteral("C&ancelar"));
}

void TestFrmConfGrafico::readsTheKeys_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<bool>>("expected");

    // With no file, VE, VE mean and FC start checked while VE4 and VO2 do not. With every key
    // present, 1 checks a box and 0 clears it.
    QTest::newRow("no keys") << QByteArray() << QList<bool>{true, true, false, true, false};
    QTest::newRow("keys") << QByteArray("[Parametros]\nGraficoVE=0\nGraficoVEMed=0\nGraficoVE4=1\n"
                                        "GraficoFC=0\nGraficoVO2=1\n")
                          << QList<bool>{false, false, true, false, true};
}

void TestFrmConfGrafico::readsTheKeys()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<bool>, expected);

    // The empty row writes nothing, so the dialog reads from a path that does not exist.
    if (!file.isEmpty())
        QVERIFY(WriteFile(Paths().configFile, file));
    TfrmConfGrafico dialog;
    QCOMPARE(checked(dialog), expected);
    QVERIFY(button(dialog, "btConfirmar")->isEnabled());
}

void TestFrmConfGrafico::confirmarNeedsOneBox_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : Boxes)
        QTest::newRow(qPrintable(name)) << name;
}

void TestFrmConfGrafico::confirmarNeedsOneBox()
{
    QFETCH(QString, name);

    TfrmConfGrafico dialog;
    QPushButton* confirmar = button(dialog, "btConfirmar");
    // Clears every box the settings left checked by clicking it, as a user would, so the button
    // state is recomputed on each change.
    for (const QString& other : Boxes)
        if (box(dialog, other)->isChecked())
            box(dialog, other)->click();
    QVERIFY(!confirmar->isEnabled());
    // This runs once per box, showing that any single box is enough to enable Confirmar.
    box(dialog, name)->click();
    QVERIFY(confirmar->isEnabled());
    box(dialog, name)->click();
    QVERIFY(!confirmar->isEnabled());
}

void TestFrmConfGrafico::confirmarWritesEveryKey()
{
    TfrmConfGrafico dialog;
    // Starting from the defaults true, true, false, true, false, the two clicks give false, true,
    // true, true, false, and both the file and the reopened dialog must show this.
    box(dialog, "cpVE")->click();  // off
    box(dialog, "cpVE4")->click(); // on
    button(dialog, "btConfirmar")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Each key is looked for as a substring, so key order and other lines in the file do not
    // matter.
    const QByteArray text = ReadFile(Paths().configFile);
    for (const char* line : {"GraficoVE=0", "GraficoVEMed=1", "GraficoVE4=1", "GraficoFC=1", "GraficoVO2=0"})
        QVERIFY2(text.contains(line), line);
    // A second dialog built on the same file shows that the values survive a full write and read.
    TfrmConfGrafico again;
    QCOMPARE(checked(again), (QList<bool>{false, true, true, true, false}));
}

void TestFrmConfGrafico::cancelarWritesNothing()
{
    TfrmConfGrafico dialog;
    box(dialog, "cpVO2")->click();
    button(dialog, "btCancelar")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(Paths().configFile));
}

void TestFrmConfGrafico::unwritableFileKeepsTheDialogOpen()
{
    // A folder where the configuration file should be: nothing can be written there.
    QVERIFY(QDir().mkpath(Paths().configFile));
    // Records message boxes instead of showing them, expecting an error that names the full path
    // which could not be written.
    MessageRecorder messages;
    messages.expect(ui::MessageIcon::Error, "Não foi possível gravar o arquivo " + Paths().configFile);
    TfrmConfGrafico dialog;
    button(dialog, "btConfirmar")->click();
    // The result stays Rejected, so the failed write did not accept the dialog, and exactly one
    // error was raised.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().caption, QStringLiteral("Erro"));
}

QTEST_MAIN(TestFrmConfGrafico)
#include "test_frmconfgrafico.moc"
