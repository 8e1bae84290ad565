// Qt's standard dialogs as both programs show them: in Portuguese, file dialogs with whole columns.

#include "support/dialogchecks.h"
#include "support/stricttest.h"
#include "ui/filedialog.h"
#include "ui/portuguese.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestStandardDialogs : public StrictTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fileDialog_data();
    void fileDialog();
    void fileDialogChoosesOrNot();
    void messageBoxButtons();
    void inputBox();
    void printPreview();

private:
    QTemporaryDir m_folder;
};

void TestStandardDialogs::initTestCase()
{
    // Runs once before all tests. Portuguese must install and the default locale must use a comma
    // as decimal point before any dialog is built, so every later text check sees translated
    // strings.
    QVERIFY(ui::InstallPortuguese(*QCoreApplication::instance()));
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    QVERIFY(m_folder.isValid());
    // Fills the shared temporary folder that the file dialog tests list; they expect to find
    // logotipo.png there.
    DialogFolder::fill(m_folder.path());
}

void TestStandardDialogs::fileDialog_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    // Each row gives the accept mode, the title passed in and the title expected; an empty title
    // on a save dialog shows "Salvar como".
    QTest::newRow("open") << int(QFileDialog::AcceptOpen) << "Carregar Imagem..."
                          << "Carregar Imagem...";
    QTest::newRow("save without a title") << int(QFileDialog::AcceptSave) << ""
                                          << "Salvar como";
}

void TestStandardDialogs::fileDialog()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    // The mode travels through the data table as an int and is cast back to
    // QFileDialog::AcceptMode here.
    ui::FileDialog dialog(
        nullptr, QFileDialog::AcceptMode(mode), title,
        {QStringLiteral("Imagens (*.jpg *.png *.bmp)"), QStringLiteral("Todos os arquivos (*.*)")});
    dialog.setDirectory(m_folder.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), shownTitle);
    // The dialog must be Qt's own widget dialog in detail view, not the native one, so its child
    // widgets can be searched.
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.viewMode(), QFileDialog::Detail);
    // The folder is read in the background.
    QTRY_VERIFY(ListedNames(dialog).contains(QStringLiteral("logotipo.png")));
    QTRY_COMPARE(EnglishTexts(dialog), QStringList());
    // Once the folder is listed, no English text may remain and no column may be cut short.
    QTRY_COMPARE(ClippedColumns(dialog), QStringList());
    // The screenshot name carries the row tag, for example FileDialog-open.
    SaveShot(dialog, QStringLiteral("FileDialog-") + QTest::currentDataTag());
}

void TestStandardDialogs::fileDialogChoosesOrNot()
{
    const QString file = m_folder.filePath(QStringLiteral("logotipo.png"));
    for (const bool accept : {true, false}) {
        ui::FileDialog dialog(nullptr, QFileDialog::AcceptOpen, QString(), {});
        dialog.setDirectory(m_folder.path());
        // The zero-delay timer fires inside the event loop that choose() runs. It fills in the
        // file name, then accepts or rejects, so choose() must return the path on accept and an
        // empty string on reject.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
            QMetaObject::invokeMethod(&dialog, accept ? "accept" : "reject");
        });
        QCOMPARE(dialog.choose(), accept ? file : QString());
    }
}

void TestStandardDialogs::messageBoxButtons()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Atenção"), QStringLiteral("Deseja continuar?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    // Yes and No keep their mnemonic ampersands in Portuguese, while Ok stays "OK".
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    QCOMPARE(EnglishTexts(box), QStringList());
}

void TestStandardDialogs::inputBox()
{
    QInputDialog box;
    box.setWindowTitle(QStringLiteral("Pesquisar"));
    box.setLabelText(QStringLiteral("Palavra a localizar:"));
    box.show();
    // The button box is looked up after show(), and the test fails cleanly if none is found.
    const auto* buttons = box.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    QCOMPARE(EnglishTexts(box), QStringList());
    SaveShot(box, QStringLiteral("InputBox"));
}

void TestStandardDialogs::printPreview()
{
    QPrintPreviewDialog preview;
    preview.show();
    // The print preview title must also come out translated.
    QCOMPARE(preview.windowTitle(), QStringLiteral("Visualizar impressão"));
    QCOMPARE(EnglishTexts(preview), QStringList());
    SaveShot(preview, QStringLiteral("PrintPreview"));
}

QTEST_MAIN(TestStandardDialogs)
#include "test_standarddialogs.moc"
