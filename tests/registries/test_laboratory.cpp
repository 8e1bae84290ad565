// The laboratory settings with the report logo and the evaluator registry.

#include "core/format.h"
#include "registries/frmcadlaboratorio.h"
#include "registries/laboratoryrules.h"
#include "registries/registryrules.h"
#include "registryfixture.h"
#include "support/dialogchecks.h"
#include "support/files.h"
#include "support/fulldisk.h"
#include "support/stricttest.h"
#include "ui/portuguese.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Looks the combo box up with plain findChild, so unlike Control it does not limit the match to
// the window itself; it returns the first descendant with that object name.
QComboBox* Padrao(QWidget& window)
{
    return window.findChild<QComboBox*>(QStringLiteral("cpAvaliadorPadrao"));
}

} // namespace

// Each test gets a new RegistryFixture in init and drops it in cleanup, so every test starts on an
// empty database in a new temporary station folder.
class TestLaboratory : public StrictTest
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup; it holds the temporary folder, the data module and the
    // recorded messages that the checks read.
    std::unique_ptr<RegistryFixture> f;

    // A picture file of that size in the test folder: red, with a transparent left half.
    QString picture(const QString& name, QSize size)
    {
        // ARGB32 keeps a per-pixel alpha, so the left half can be transparent; for 50 x 30,
        // columns 0 to 24 are transparent and 25 to 49 red, and for 1 x 1 the width over 2 is 0,
        // so the whole picture stays red.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        for (int x = 0; x < size.width() / 2; ++x)
            for (int y = 0; y < size.height(); ++y)
                image.setPixelColor(x, y, Qt::transparent);
        // The file lies in the fixture's folder and goes away with it; if it cannot be written,
        // qFatal stops the whole run, because every later check would read a missing picture.
        const QString path = f->dir.filePath(name);
        if (!image.save(path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Replaces the window's image chooser with one that returns `chosen`, so clicking the logo or
    // calling EscolherLogo loads that path without a file dialog; the empty default stands for a
    // chooser that picks nothing.
    std::unique_ptr<TfrmCadLaboratorio> open(const QString& chosen = {})
    {
        auto window = std::make_unique<TfrmCadLaboratorio>(*f->dm);
        window->setImageChooser([chosen](QWidget*) { return chosen; });
        return window;
    }
    // Stores one laboratory row with the fixed footer "RUA A, 1"; padrao is the default
    // evaluator's key, and 0 is given when the test wants none.
    void addLaboratory(const QString& nome, double margem, int padrao)
    {
        QVERIFY(f->dm->SaveLaboratorio({{"Nome", nome},
                                        {"RelRodape", "RUA A, 1"},
                                        {"RelMargemInf", margem},
                                        {"AvaliadorPadrao", padrao}}));
    }
    // Writes the evaluator row directly, without the editor; the key is what AvaliadorPadrao
    // refers to.
    void addEvaluator(int key, const QString& nome)
    {
        f->addRow(Table::Avaliadores, {{"Avaliador", key}, {"Nome", nome}});
    }

private slots:
    // The base class's init runs first, and only then is the new fixture built.
    void init()
    {
        StrictTest::init();
        f = std::make_unique<RegistryFixture>();
    }
    // Resetting the fixture removes its temporary folder, so nothing a test writes reaches the
    // next test.
    void cleanup() { f.reset(); }

    // On an empty database the window opens unchanged: Save reads "F&echar", Cancel is hidden, the
    // margin shows 10,00, and the logo is the station's 110 x 65 maker logo rather than a user
    // logo.
    void opensUnchangedWithTheStationLogo()
    {
        const auto window = open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Cadastro do Laboratório"));
        QCOMPARE(Button(*window, "btSalvar")->text(), QStringLiteral("F&echar"));
        QVERIFY(Button(*window, "btCancelar")->isHidden());
        QCOMPARE(Field(*window, "cpMargemInf")->text(), QStringLiteral("10,00"));
        QVERIFY(QFile::exists(Paths().makerLogoFile));
        QCOMPARE(QImage(Paths().makerLogoFile).size(), QSize(110, 65));
        QCOMPARE(window->logo().size(), QSize(110, 65));
        QVERIFY(!window->userLogo());
        QVERIFY(Button(*window, "btRemoverLogo")->isHidden());
        QCOMPARE(Button(*window, "btRemoverLogo")->toolTip(), QStringLiteral("Remover imagem"));
        QCOMPARE(
            window->findChild<QLabel*>("imLogotipo")->toolTip(),
            QStringLiteral("Clique na imagem para alterá-la...\nTamanho máximo permitido: 110 x 65 pixels."));
    }

    // Typing a name makes the window changed; Save then reads "&Salvar" and Cancel appears, and
    // the save stores one laboratory row.
    void savesTheSettings()
    {
        addEvaluator(1, "ANA");
        addEvaluator(2, "BRUNO");
        const auto window = open();
        window->show();
        // The window must be active before the key clicks reach its fields.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClicks(Field(*window, "cpNome"), "Lab Esforco");
        QCOMPARE(Button(*window, "btSalvar")->text(), QStringLiteral("&Salvar"));
        QVERIFY(!Button(*window, "btCancelar")->isHidden());
        // insert changes the text in one step, as a paste does, rather than key by key.
        Field(*window, "cpRodape")->insert(QStringLiteral("Rua das Flores, 10"));
        QLineEdit* margem = Field(*window, "cpMargemInf");
        // Selecting everything lets the typed 12,5 replace the default 10,00.
        margem->setFocus();
        margem->selectAll();
        QTest::keyClicks(margem, "12,5");
        // Leaving the field reformats it to two decimals, so 12,5 becomes 12,50; QTRY waits in
        // case the reformatting comes after the focus event.
        QTest::keyClick(margem, Qt::Key_Tab);
        QTRY_COMPARE(margem->text(), QStringLiteral("12,50"));
        // BRUNO was added with key 2, so choosing him stores AvaliadorPadrao 2.
        Padrao(*window)->setCurrentText(QStringLiteral("BRUNO"));
        Button(*window, "btSalvar")->click();
        QCOMPARE(window->result(), int(QDialog::Accepted));
        TableModel* lab = f->dm->qLaboratorio();
        QCOMPARE(lab->rowCount(), 1);
        QCOMPARE(lab->value(0, "Nome").toString(), QStringLiteral("Lab Esforco"));
        QCOMPARE(lab->value(0, "RelRodape").toString(), QStringLiteral("Rua das Flores, 10"));
        QCOMPARE(lab->value(0, "RelMargemInf").toDouble(), 12.5);
        QCOMPARE(lab->value(0, "AvaliadorPadrao").toInt(), 2);
        // No logo was chosen, so saving writes no logo file.
        QVERIFY(!QFile::exists(Paths().logoFile));
    }

    // The bounds 10 and 21 are both accepted, while 9,99 and 21,01 lie one hundredth outside;
    // "1,,1" fails to parse at all.
    void marginFrom10To21_data()
    {
        QTest::addColumn<QString>("margem");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("9,99") << "9,99" << false;
        QTest::newRow("10") << "10" << true;
        QTest::newRow("21") << "21" << true;
        QTest::newRow("21,01") << "21,01" << false;
        QTest::newRow("not a number") << "1,,1" << false;
    }
    void marginFrom10To21()
    {
        QFETCH(QString, margem);
        QFETCH(bool, accepted);
        const auto window = open();
        Field(*window, "cpMargemInf")->setText(margem);
        // The X typed after this text makes the window changed, so Save stores the row rather than
        // closing; the stored name is LABX.
        Field(*window, "cpNome")->setText(QStringLiteral("LAB"));
        QTest::keyClicks(Field(*window, "cpNome"), "X"); // a change
        Button(*window, "btSalvar")->click();
        QCOMPARE(window->result() == QDialog::Accepted, accepted);
        if (accepted) {
            // The stored margin must equal the parsed input, so "10" is stored as 10.0.
            QCOMPARE(f->dm->qLaboratorio()->value(0, "RelMargemInf").toDouble(), ParseNumber(margem).value());
            return;
        }
        // A refused margin gives exactly one message, with the caption "Erro", and writes no
        // laboratory row.
        QCOMPARE(f->messages.takeTexts(), QStringList{MargemInvalidaText});
        QCOMPARE(f->messages.messages().last().caption, QStringLiteral("Erro"));
        QCOMPARE(f->dm->qLaboratorio()->rowCount(), 0);
    }

    // A picture is accepted while it is at most 110 wide and 65 high; one pixel more in either
    // direction refuses it.
    void logoAtMost110By65_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("110 x 65") << QSize(110, 65) << true;
        QTest::newRow("111 x 65") << QSize(111, 65) << false;
        QTest::newRow("110 x 66") << QSize(110, 66) << false;
        QTest::newRow("1 x 1") << QSize(1, 1) << true;
    }
    void logoAtMost110By65()
    {
        QFETCH(QSize, size);
        QFETCH(bool, accepted);
        // The chooser returns the new picture's path, so the click below loads it.
        const auto window = open(picture(QStringLiteral("logo.png"), size));
        window->show();
        QTest::mouseClick(window->findChild<QLabel*>("imLogotipo"), Qt::LeftButton);
        // Whether it is a user logo, whether the window is changed and whether the remove button
        // shows all follow whether the picture was accepted.
        QCOMPARE(window->userLogo(), accepted);
        QCOMPARE(window->changed(), accepted);
        QCOMPARE(Button(*window, "btRemoverLogo")->isVisible(), accepted);
        if (accepted) {
            QVERIFY(f->messages.messages().isEmpty());
            QCOMPARE(window->logo().size(), size);
            return;
        }
        QCOMPARE(f->messages.takeTexts(), QStringList{LogoInvalidoText});
        QCOMPARE(f->messages.messages().last().caption, QStringLiteral("Erro"));
        QCOMPARE(window->logo().size(), QSize(110, 65)); // the station's logo stays
    }

    // The file has a .jpg name but holds text, so it cannot be read as an image; it gets the same
    // message as an oversize logo, and no user logo is taken.
    void unreadablePictureIsRefused()
    {
        const QString path = f->dir.filePath(QStringLiteral("broken.jpg"));
        QVERIFY(WriteFile(path, "not a picture"));
        const auto window = open(path);
        // EscolherLogo is called directly; the window need not be shown for the chooser to run.
        window->EscolherLogo();
        QCOMPARE(f->messages.takeTexts(), QStringList{LogoInvalidoText});
        QVERIFY(!window->userLogo());
    }

    // A chosen PNG is written as a bitmap file beginning with "BM"; its transparent half is stored
    // on white and its red half kept, and the next opening reads it back as an unchanged user
    // logo.
    void pngLogoIsStoredAsABitmap()
    {
        addLaboratory(QStringLiteral("LAB"), 10, 0);
        {
            // The window is destroyed at the end of this block, so the checks below see only what
            // its save left on disk.
            const auto window = open(picture(QStringLiteral("logo.png"), QSize(50, 30)));
            window->EscolherLogo();
            Button(*window, "btSalvar")->click();
            QCOMPARE(window->result(), int(QDialog::Accepted));
        }
        QVERIFY(ReadFile(Paths().logoFile).startsWith("BM"));
        const QImage stored(Paths().logoFile);
        QCOMPARE(stored.size(), QSize(50, 30));
        QCOMPARE(stored.pixelColor(0, 0), QColor(Qt::white)); // transparent parts on white
        QCOMPARE(stored.pixelColor(49, 29), QColor(Qt::red));

        // A new window must find the stored logo by itself: a 50 x 30 user logo, the remove button
        // shown, and no change.
        const auto again = open();
        QVERIFY(again->userLogo());
        QVERIFY(!Button(*again, "btRemoverLogo")->isHidden());
        QCOMPARE(again->logo().size(), QSize(50, 30));
        QVERIFY(!again->changed());
    }

    // When writing the logo fails on a full disk, the window stays open with a Rejected result,
    // the message names the file in native separators, and the older logo file keeps its bytes.
    void fullDiskKeepsTheLogo()
    {
        addLaboratory(QStringLiteral("LAB"), 10, 0);
        FullDisk disk;
        if (!disk.isFileSystem())
            QSKIP("a file-size limit would stop the database's writes too");
        // The logo's folder on the full disk, the database where it was.
        QVERIFY(InstallStationPaths(StationPaths::underRoot(disk.path())));
        // An older logo is placed first so the test can check that the failed save neither
        // replaced nor emptied it.
        QVERIFY(WriteFile(Paths().logoFile, "BM an older logo"));
        const auto window = open(picture(QStringLiteral("logo.png"), QSize(50, 30)));
        window->EscolherLogo();
        // The disk is filled only after the choice, so the save is the only step that meets the
        // full disk.
        QVERIFY(disk.fill());
        Button(*window, "btSalvar")->click();
        // Space is given back before the checks, so that reading the file and cleaning up can
        // still write.
        disk.release();

        QCOMPARE(window->result(), int(QDialog::Rejected)); // open, to try again
        QCOMPARE(f->messages.takeTexts(),
                 QStringList{"Não foi possível gravar o arquivo " +
                             QDir::toNativeSeparators(Paths().logoFile) + ": o disco está cheio."});
        QCOMPARE(ReadFile(Paths().logoFile), QByteArray("BM an older logo"));
    }

    // The remove button clears the logo to a null image, hides itself and marks the window
    // changed; saving deletes the logo file, and the next opening falls back to the station's 110
    // x 65 logo.
    void removingTheLogoDeletesItsFile()
    {
        addLaboratory(QStringLiteral("LAB"), 10, 0);
        // The 40 x 40 logo is written through LogoBitmap and SaveLogo, so it lands on disk in the
        // stored bitmap form before any window opens.
        QVERIFY(SaveLogo(LogoBitmap(QImage(picture(QStringLiteral("logo.png"), QSize(40, 40)))),
                         Paths().logoFile));
        {
            const auto window = open();
            QVERIFY(window->userLogo());
            Button(*window, "btRemoverLogo")->click();
            QVERIFY(window->logo().isNull());
            QVERIFY(Button(*window, "btRemoverLogo")->isHidden());
            QVERIFY(window->changed());
            Button(*window, "btSalvar")->click();
        }
        QVERIFY(!QFile::exists(Paths().logoFile));
        const auto again = open();
        QVERIFY(!again->userLogo());
        QVERIFY(Button(*again, "btRemoverLogo")->isHidden());
        QCOMPARE(again->logo().size(), QSize(110, 65));
    }

    // A logo chosen and then cancelled is not taken for the laboratory's at the next opening.
    void cancelledChoiceLeavesNoLogo()
    {
        addLaboratory(QStringLiteral("LAB"), 10, 0);
        {
            const auto window = open(picture(QStringLiteral("logo.png"), QSize(20, 20)));
            window->EscolherLogo();
            // Cancel after a choice writes no logo file; saving a later name change in a new
            // window must not write one either.
            Button(*window, "btCancelar")->click();
            QCOMPARE(window->result(), int(QDialog::Rejected));
        }
        QVERIFY(!QFile::exists(Paths().logoFile));
        const auto again = open();
        QVERIFY(!again->userLogo());
        // The name change plus a typed key makes Save store rather than close.
        Field(*again, "cpNome")->setText("LAB 2");
        QTest::keyClicks(Field(*again, "cpNome"), "X");
        Button(*again, "btSalvar")->click();
        QVERIFY(!QFile::exists(Paths().logoFile));
    }

    // The logo's own file dialog, as the user meets it: Portuguese, columns whole, the chosen
    // file taken.
    void logoFileDialog()
    {
        // The Portuguese translation is installed so that the dialog's own labels can be checked
        // for English text left over.
        QVERIFY(ui::InstallPortuguese(*QCoreApplication::instance()));
        QTemporaryDir folder;
        DialogFolder::fill(folder.path());
        const QString chosen = folder.filePath(QStringLiteral("logotipo.png"));
        // Built without setImageChooser, so clicking the logo opens the real file dialog.
        TfrmCadLaboratorio window(*f->dm);
        window.show();
        FileDialogView seen;
        // Installed before the click, because the click blocks inside the modal dialog until drive
        // closes it.
        WhenModal([&](QDialog* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->setDirectory(folder.path());
            // seen keeps what LookAt reports on the dialog; the checks below expect no English
            // text and no clipped column.
            seen = LookAt(*dialog, QStringLiteral("logotipo.png"), QStringLiteral("CarregarImagem"));
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(chosen);
            // Accepting closes the dialog, as WhenModal requires, and hands back the path typed
            // into the name field.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QTest::mouseClick(window.findChild<QLabel*>("imLogotipo"), Qt::LeftButton);
        QCOMPARE(seen.title, QStringLiteral("Carregar Imagem..."));
        QCOMPARE(seen.filters, QStringList({"Imagens (*.jpg *.png *.bmp)", "JPEG (*.jpg)", "PNG (*.png)",
                                            "Bitmap (*.bmp)", "Todos os arquivos (*.*)"}));
        QCOMPARE(seen.english, QStringList());
        QCOMPARE(seen.clipped, QStringList());
        QVERIFY(window.userLogo());
        // The window ends up with a 110 x 65 user logo, so the folder's logotipo.png is one that
        // the size check accepts.
        QCOMPARE(window.logo().size(), QSize(110, 65));
    }

    // An unchanged window's Save only closes: the result is Rejected, and the row compares equal
    // to its earlier snapshot.
    void closingUnchangedKeepsTheRow()
    {
        addEvaluator(1, "ANA");
        addLaboratory(QStringLiteral("LAB"), 15.25, 1);
        const QVariantMap before = RowValues(*f->dm->qLaboratorio(), 0);
        const auto window = open();
        QCOMPARE(Field(*window, "cpMargemInf")->text(), QStringLiteral("15,25"));
        QCOMPARE(Field(*window, "cpRodape")->text(), QStringLiteral("RUA A, 1"));
        QVERIFY(!window->changed());
        Button(*window, "btSalvar")->click();
        QCOMPARE(window->result(), int(QDialog::Rejected));
        QCOMPARE(RowValues(*f->dm->qLaboratorio(), 0), before);
    }

    // The list shows a blank entry and then the names in sorted order; the current entry is the
    // stored evaluator's name, or the only evaluator when there is just one, and blank otherwise.
    void defaultEvaluatorList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("single evaluator") << QStringList{"ZÉ"} << 0 << "ZÉ";
        QTest::newRow("stored among several") << QStringList{"ZÉ", "ANA", "BIA"} << 3 << "BIA";
        QTest::newRow("none stored") << QStringList{"ZÉ", "ANA"} << 0 << "";
    }
    void defaultEvaluatorList()
    {
        QFETCH(QStringList, names);
        QFETCH(int, stored);
        QFETCH(QString, chosen);
        // Keys are positions counted from 1, so in the second row key 3 is BIA.
        for (int i = 0; i < names.size(); ++i)
            addEvaluator(i + 1, names[i]);
        addLaboratory(QStringLiteral("LAB"), 10, stored);
        const auto window = open();
        QStringList entries;
        for (int i = 0; i < Padrao(*window)->count(); ++i)
            entries.append(Padrao(*window)->itemText(i));
        // Sorting gives the combo's order, here ANA, BIA, ZÉ.
        names.sort();
        QCOMPARE(entries, QStringList{QString()} + names);
        QCOMPARE(Padrao(*window)->currentText(), chosen);
        // Picking the default entry while the window opens does not count as a change.
        QVERIFY(!window->changed());
    }

    // The evaluator grid inside the laboratory window inserts and edits through modal editors,
    // refuses to delete an evaluator that an evaluation refers to, and keeps the default-evaluator
    // combo in step.
    void evaluatorsAreEditedHere()
    {
        addEvaluator(1, "ANA");
        // Evaluation 1 by evaluator 1 is what later blocks deleting ANA.
        f->addEvaluation(1, 1, 0, 1, 1);
        const auto window = open();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(Button(*window, "btAlterar")->isEnabled());
        WhenModal([](QDialog* editor) {
            QCOMPARE(editor->windowTitle(), QStringLiteral("Novo Avaliador"));
            // With ANA at key 1, the new editor proposes key 2.
            QCOMPARE(Field(*editor, "cpAvaliador")->text(), QStringLiteral("2"));
            QTest::keyClicks(Field(*editor, "cpNome"), "bia");
            Button(*editor, "btInserir")->click();
        });
        Button(*window, "btInserir")->click();
        QCOMPARE(f->dm->qAvaliadores()->rowCount(), 2);
        // Three entries: the blank one and the two names; changing the evaluators does not mark
        // the laboratory changed.
        QCOMPARE(Padrao(*window)->count(), 3);
        QVERIFY(!window->changed());

        auto* grid = window->findChild<QTableView*>("dbAvaliadores");
        grid->setFocus();
        QString caption;
        WhenModal([&caption](QDialog* editor) {
            caption = editor->windowTitle();
            editor->reject();
        });
        // Return on the grid opens the edit editor, whose caption is recorded just as it stands.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(caption, QStringLiteral("Alterar Avaliado"));

        grid->setCurrentIndex(grid->model()->index(0, 0)); // ANA, whose evaluation remains
        // Yes is queued for the confirmation, so the refusal that follows is the second recorded
        // text.
        f->messages.answerNext(ui::MessageButton::Yes);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(f->messages.takeTexts(),
                 QStringList({ConfirmaExclusaoText, DeleteRefusalText(Table::Avaliadores)}));
        // The refusal text is pinned exactly, down to its \r breaks and padding spaces.
        QCOMPARE(
            DeleteRefusalText(Table::Avaliadores),
            QStringLiteral("Existem Avaliações deste Avaliador\rVocê deve excluí-las primeiro.   \r\r    "
                           "Exclusão Cancelada        "));
        QCOMPARE(f->dm->qAvaliadores()->rowCount(), 2);
        // Row 1 is BIA, who has no evaluations, so the confirmed delete removes her.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        f->messages.answerNext(ui::MessageButton::Yes);
        Button(*window, "btExcluir")->click();
        QCOMPARE(f->dm->qAvaliadores()->rowCount(), 1);
        // With ANA the only evaluator left, the combo chooses her, as in the single-evaluator
        // case.
        QCOMPARE(Padrao(*window)->currentText(), QStringLiteral("ANA"));
    }
};

// QTEST_MAIN builds the application and runs the private slots in order, with init and cleanup
// around each test.
QTEST_MAIN(TestLaboratory)
#include "test_laboratory.moc"
