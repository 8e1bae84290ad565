// The backup dialog on a real station folder: options, browsing, checks, messages and results.
// With AERION_SHOTS_DIR set, both modes are saved there as PNG files.

#include "setup/frmbackup.h"
#include "store/backup.h"
#include "store/backupfixture.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

// Runs the backup dialog against a station that init installs and fills for each test, with a
// recording message sink and a file chooser stub that logs each request and answers with m_chosen.
// A test sets the option or path and clicks the dialog's buttons. It then checks the recorded
// messages, the number of counterReset emissions, the button texts and states, and the station's
// files. Where nothing may change, it compares the folder tree with a snapshot taken beforehand.
// realFileDialogs builds its own dialog without the stub and closes Qt's file dialog from a timer.
// cleanup releases the pieces in the reverse of init's order.
Q_DECLARE_METATYPE(ui::MessageIcon)

namespace {

// Warning asked before a restore; restoreAnsweredNoChangesNothing expects it with the Yes and No
// buttons and a warning icon.
const QString Question =
    QStringLiteral("Os dados acrescentados após o último Backup serão perdidos. Deseja realmente continuar?");

} // namespace

class TestBackupDialog : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithSalvarChosen();
    void optionsEmptyThePath();
    void fileDialogs_data();
    void fileDialogs();
    void realFileDialogs_data();
    void realFileDialogs();
    void browsingChecksThePath_data();
    void browsingChecksThePath();
    void refusedTargets_data();
    void refusedTargets();
    void backupSucceeds();
    void restoreAnsweredNoChangesNothing();
    void restoreOfMissingFile();
    void restoreSucceeds();
    void restoreFailureGivesTheReason_data();
    void restoreFailureGivesTheReason();
    void shots();

private:
    // Finds a child of the dialog by object name and type; the result is null when no such child
    // exists.
    template <typename T> T* control(const char* name)
    {
        return m_dialog->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* cpCaminho() { return control<QLineEdit>("cpCaminho"); }
    QPushButton* btIniciar() { return control<QPushButton>("btIniciar"); }
    QPushButton* btCancelar() { return control<QPushButton>("btCancelar"); }
    QRadioButton* rbRestaurar() { return control<QRadioButton>("rbRestaurar"); }
    // Types the path and starts.
    void start(const QString& path);
    // Caption and icon are read from the message at index, but the text comes from takeText, which
    // takes no index.
    void checkMessage(int index, const QString& caption, ui::MessageIcon icon, const QString& text);

    // Station installed and filled for each test; the dialog is built on its dm, and its paths and
    // root are used to check files.
    std::unique_ptr<Station> m_station;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmBackup> m_dialog;
    // Counts counterReset emissions: one after a backup or restore that succeeds, none when a
    // target is refused or a restore is declined or fails.
    std::unique_ptr<QSignalSpy> m_resets;
    // Each FileRequest given to the stub chooser, in call order; fileDialogs expects exactly one
    // per browse.
    QList<TfrmBackup::FileRequest> m_requests;
    // Path the stub chooser returns; each test sets it before clicking btAbrir.
    QString m_chosen;
};

// QtTest runs every slot on one object, so the request log and chosen path are cleared here rather
// than relying on construction.
void TestBackupDialog::init()
{
    StrictTest::init();
    m_station = std::make_unique<Station>();
    QVERIFY(m_station->install());
    FillStation(*m_station, "ANA");
    m_messages = std::make_unique<MessageRecorder>();
    // The dialog is built only after the station is installed and filled, because it takes the
    // station's dm.
    m_dialog = std::make_unique<TfrmBackup>(*m_station->dm);
    m_dialog->setFileChooser([this](QWidget*, const TfrmBackup::FileRequest& request) {
        m_requests.append(request);
        return m_chosen;
    });
    // The spy is attached after the chooser is set and before any test clicks, so each test's
    // count starts at zero.
    m_resets = std::make_unique<QSignalSpy>(m_dialog.get(), &TfrmBackup::counterReset);
    m_requests.clear();
    m_chosen.clear();
}

// Reverse of init: the spy goes before the dialog it watches, and the dialog goes before the
// station whose dm it was built on.
void TestBackupDialog::cleanup()
{
    m_resets.reset();
    m_dialog.reset();
    m_messages.reset();
    m_station.reset();
}

// QVERIFY here only returns from this helper, so a test calling start carries on after a failure
// in it.
void TestBackupDialog::start(const QString& path)
{
    cpCaminho()->setText(path);
    QVERIFY(btIniciar()->isEnabled());
    btIniciar()->click();
}

void TestBackupDialog::checkMessage(int index, const QString& caption, ui::MessageIcon icon,
                                    const QString& text)
{
    // Guards the at() below against an index past the recorded messages.
    QVERIFY(m_messages->messages().size() > index);
    const ui::Message& message = m_messages->messages().at(index);
    QCOMPARE(message.caption, caption);
    QCOMPARE(message.icon, icon);
    QCOMPARE(m_messages->takeText(), text);
}

// The dialog opens in Salvar mode with an empty path and Iniciar disabled, and the station's
// backups folder already exists.
void TestBackupDialog::opensWithSalvarChosen()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Backup"));
    QVERIFY(control<QRadioButton>("rbSalvar")->isChecked());
    QCOMPARE(control<QRadioButton>("rbSalvar")->text(), QStringLiteral("Salvar"));
    QCOMPARE(rbRestaurar()->text(), QStringLiteral("Restaurar"));
    QCOMPARE(control<QLabel>("lbCaminho")->text(), QStringLiteral("Localização:"));
    QVERIFY(cpCaminho()->text().isEmpty());
    QCOMPARE(btIniciar()->text(), QStringLiteral("&Iniciar"));
    QVERIFY(!btIniciar()->isEnabled());
    QCOMPARE(btCancelar()->text(), QStringLiteral("C&ancelar"));
    QVERIFY(QFileInfo(m_station->paths.backupsFolder).isDir());
}

// Any text enables Iniciar, and switching option in either direction, by radio button or picture,
// empties the path and so disables it again.
void TestBackupDialog::optionsEmptyThePath()
{
    cpCaminho()->setText("x");
    QVERIFY(btIniciar()->isEnabled());
    rbRestaurar()->click();
    QVERIFY(cpCaminho()->text().isEmpty());
    QVERIFY(!btIniciar()->isEnabled());
    cpCaminho()->setText("y");
    // The pictures choose their option too.
    QTest::mouseClick(control<QLabel>("imSalvar"), Qt::LeftButton);
    QVERIFY(control<QRadioButton>("rbSalvar")->isChecked());
    QVERIFY(cpCaminho()->text().isEmpty());
    cpCaminho()->setText("z");
    QTest::mouseClick(control<QLabel>("imRestaurar"), Qt::LeftButton);
    QVERIFY(rbRestaurar()->isChecked());
    QVERIFY(cpCaminho()->text().isEmpty());
    cpCaminho()->setText("");
    QVERIFY(!btIniciar()->isEnabled());
}

// Salvar proposes a name with today's date as ddMMyy and no extension; Restaurar proposes a fixed
// name that already ends in .zip.
void TestBackupDialog::fileDialogs_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Salvar") << false << "Salvar"
                            << "Aerion70-" + QDate::currentDate().toString("ddMMyy");
    QTest::newRow("Restaurar") << true << "Restaurar"
                               << "Aerion70.zip";
}

void TestBackupDialog::fileDialogs()
{
    QFETCH(bool, restore);
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    if (restore)
        rbRestaurar()->click();
    // The chosen archive is written so that the restore row passes the dialog's check that the
    // file exists.
    m_chosen = m_station->archive("escolhido.zip");
    QVERIFY(WriteFile(m_chosen, "zip"));
    control<QPushButton>("btAbrir")->click();
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests[0].title, title);
    QCOMPARE(m_requests[0].folder, m_station->paths.backupsFolder);
    QCOMPARE(m_requests[0].fileName, fileName);
    QCOMPARE(m_requests[0].save, !restore);
    // BackupFilter is a static list, so it is checked here without opening any dialog.
    QCOMPARE(TfrmBackup::BackupFilter,
             (QStringList{"Arquivos de Backup (*.zip)", "Todos os arquivos (*.*)"}));
    // The chosen path is put in the field with native separators, which also enables Iniciar.
    QCOMPARE(cpCaminho()->text(), QDir::toNativeSeparators(m_chosen));
    QVERIFY(btIniciar()->isEnabled());
}

// Same rows as fileDialogs, so the stub's requests and the real dialog are checked against the
// same titles and names.
void TestBackupDialog::realFileDialogs_data()
{
    fileDialogs_data();
}

void TestBackupDialog::realFileDialogs()
{
    QFETCH(bool, restore);
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    // The station shows Qt's own dialogs in Portuguese.
    QTranslator portuguese;
    // The translator is installed only if the Portuguese qtbase catalog loads; the title compared
    // is the dialog's own text, which is not taken from that catalog.
    if (portuguese.load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&portuguese);
    // A separate dialog with no file chooser set, so Abrir has to show a real QFileDialog.
    TfrmBackup dialog(*m_station->dm);
    if (restore)
        dialog.findChild<QRadioButton*>("rbRestaurar")->click();
    // What the file dialog showed, read before it is closed.
    bool seen = false;
    QString shownTitle, shownFolder, suffix;
    QStringList filters, selected;
    QFileDialog::AcceptMode mode{};
    // A zero-delay timer fires once the modal file dialog's event loop runs inside Abrir. It reads
    // the dialog's state and rejects it, which lets Abrir return. If the modal widget is not a
    // QFileDialog, seen stays false.
    QTimer::singleShot(0, this, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!files)
            return;
        seen = true;
        shownTitle = files->windowTitle();
        // Both sides are compared as canonical paths, so symbolic links or a trailing separator do
        // not make equal folders differ.
        shownFolder = QDir(files->directory()).canonicalPath();
        suffix = files->defaultSuffix();
        filters = files->nameFilters();
        selected = files->selectedFiles();
        mode = files->acceptMode();
        const QString folder = qEnvironmentVariable("AERION_SHOTS_DIR");
        if (!folder.isEmpty())
            files->grab().save(QDir(folder).filePath("backup-dialogo-" + title.toLower() + ".png"));
        files->reject();
    });
    dialog.Abrir();
    // Removed before the checks, because a failing check returns at once.
    QCoreApplication::removeTranslator(&portuguese);
    QVERIFY(seen);
    QCOMPARE(shownTitle, title);
    QCOMPARE(mode, restore ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    QCOMPARE(filters, TfrmBackup::BackupFilter);
    QCOMPARE(suffix, QStringLiteral("zip"));
    QCOMPARE(shownFolder, QDir(m_station->paths.backupsFolder).canonicalPath());
    QCOMPARE(selected.size(), 1);
    // A name without extension gets ".zip".
    QCOMPARE(QFileInfo(selected.constFirst()).fileName(), restore ? fileName : fileName + ".zip");
    // Rejecting the file dialog leaves the path empty.
    QVERIFY(dialog.findChild<QLineEdit*>("cpCaminho")->text().isEmpty());
}

// Salvar checks that the chosen file's folder exists, Restaurar that the file itself exists; an
// empty message means no message is expected.
void TestBackupDialog::browsingChecksThePath_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");
    QTest::newRow("backup, folder exists") << false << "novo.zip" << QString();
    QTest::newRow("backup, no folder") << false << "falta/novo.zip"
                                       << "Caminho não encontrado ou inválido!";
    QTest::newRow("restore, file exists") << true << "existe.zip" << QString();
    QTest::newRow("restore, no file") << true << "falta.zip"
                                      << "Arquivo não encontrado!";
}

void TestBackupDialog::browsingChecksThePath()
{
    QFETCH(bool, restore);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    // Written for the restore row that expects no message; the Salvar rows do not look at it.
    QVERIFY(WriteFile(m_station->archive("existe.zip"), "zip"));
    if (restore)
        rbRestaurar()->click();
    m_chosen = m_station->archive(chosen);
    control<QPushButton>("btAbrir")->click();
    QCOMPARE(m_messages->messages().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        checkMessage(0, "Erro", ui::MessageIcon::Error, message);
    // Browsing never turns the cancel button into Fechar, whether or not the check fails.
    QCOMPARE(btCancelar()->text(), QStringLiteral("C&ancelar"));
}

// The extension check is case-sensitive: backup.ZIP is refused just like a name with no extension.
// The \r splits the message into two lines.
void TestBackupDialog::refusedTargets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("upper-case extension") << "backup.ZIP"
                                          << "Nome de arquivo inválido!\rArquivo deve ter extensão .zip";
    QTest::newRow("no extension") << "backup"
                                  << "Nome de arquivo inválido!\rArquivo deve ter extensão .zip";
    QTest::newRow("no folder") << "falta/backup.zip"
                               << "Caminho não encontrado ou inválido!";
}

// A refused target gives one error and disables Iniciar. It resets no counter and leaves every
// file under the station root unchanged.
void TestBackupDialog::refusedTargets()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QMap<QString, QByteArray> before = Tree(m_station->root.path());
    start(m_station->archive(name));
    QCOMPARE(m_messages->messages().size(), 1);
    checkMessage(0, "Erro", ui::MessageIcon::Error, message);
    QVERIFY(!btIniciar()->isEnabled());
    QVERIFY(btCancelar()->isEnabled());
    QCOMPARE(m_resets->count(), 0);
    QCOMPARE(Tree(m_station->root.path()), before);
}

// A dated name in the backups folder, typed with native separators, is accepted. It gives an
// information message and resets the counter once. The cancel button becomes Fechar, and the
// archive holds five entries. The database stays open afterwards.
void TestBackupDialog::backupSucceeds()
{
    const QString archive = m_station->archive("Aerion70-141226.zip");
    start(QDir::toNativeSeparators(archive));
    QCOMPARE(m_messages->messages().size(), 1);
    checkMessage(0, "Atenção", ui::MessageIcon::Information, "Backup efetuado com sucesso!");
    QCOMPARE(m_resets->count(), 1);
    QCOMPARE(btCancelar()->text(), QStringLiteral("&Fechar"));
    QVERIFY(btCancelar()->isEnabled());
    QVERIFY(!btIniciar()->isEnabled());
    QCOMPARE(Names(ReadZip(archive)).size(), 5);
    QVERIFY(m_station->dm->isOpen());
    // Browsing again makes it a cancel button once more.
    m_chosen = m_station->archive("outro.zip");
    control<QPushButton>("btAbrir")->click();
    QCOMPARE(btCancelar()->text(), QStringLiteral("C&ancelar"));
}

// A backup is made first and a second row inserted afterwards, so a restore would visibly drop it.
// Answering No must leave the files, the two rows and the counter as they were.
void TestBackupDialog::restoreAnsweredNoChangesNothing()
{
    const QString archive = m_station->archive("backup.zip");
    QVERIFY(MakeBackup(*m_station->dm, m_station->paths, archive));
    QVERIFY(m_station->dm->InsertRow(Table::Avaliados, {{"Avaliado", 2}, {"Nome", "BRUNO"}}));
    const QMap<QString, QByteArray> before = Tree(m_station->root.path());

    rbRestaurar()->click();
    // The answer is set before starting because the question is asked during the click.
    m_messages->answerNext(ui::MessageButton::No);
    start(archive);
    QCOMPARE(m_messages->messages().size(), 1);
    checkMessage(0, "Atenção", ui::MessageIcon::Warning, Question);
    QCOMPARE(m_messages->messages()[0].buttons, ui::MessageButton::Yes | ui::MessageButton::No);
    QCOMPARE(Tree(m_station->root.path()), before);
    QCOMPARE(m_station->dm->qAvaliados()->rowCount(), 2);
    QVERIFY(btCancelar()->isEnabled());
    QVERIFY(!btIniciar()->isEnabled());
    QCOMPARE(m_resets->count(), 0);
}

// Two messages, with the error second, show that the question comes before the check that the
// archive exists.
void TestBackupDialog::restoreOfMissingFile()
{
    rbRestaurar()->click();
    m_messages->answerNext(ui::MessageButton::Yes);
    start(m_station->archive("sumiu.zip"));
    QCOMPARE(m_messages->messages().size(), 2);
    checkMessage(1, "Erro", ui::MessageIcon::Error, "Arquivo não encontrado!");
    QVERIFY(btCancelar()->isEnabled());
    QVERIFY(!btIniciar()->isEnabled());
}

// After Yes, the row inserted since the backup is gone, taking the rows from 2 back to 1.
void TestBackupDialog::restoreSucceeds()
{
    const QString archive = m_station->archive("backup.zip");
    QVERIFY(MakeBackup(*m_station->dm, m_station->paths, archive));
    QVERIFY(m_station->dm->InsertRow(Table::Avaliados, {{"Avaliado", 2}, {"Nome", "BRUNO"}}));

    rbRestaurar()->click();
    m_messages->answerNext(ui::MessageButton::Yes);
    start(archive);
    QCOMPARE(m_messages->messages().size(), 2);
    checkMessage(1, "Atenção", ui::MessageIcon::Information, "Backup restaurado com sucesso!");
    QCOMPARE(m_resets->count(), 1);
    QCOMPARE(btCancelar()->text(), QStringLiteral("&Fechar"));
    QVERIFY(btCancelar()->isEnabled());
    QCOMPARE(m_station->dm->qAvaliados()->rowCount(), 1);
}

// Each row zips one entry that the restore must refuse. A null content puts the station's real
// database bytes in the entry, so the ../aerion.db row fails only on its name.
void TestBackupDialog::restoreFailureGivesTheReason_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("name with a folder")
        << "../aerion.db" << QByteArray() << "foi recusado: o nome ../aerion.db tem pasta ou caminho.";
    QTest::newRow("no database") << "BDVersao.dat" << QByteArray("7011\r\n") << "não contém aerion.db.";
    QTest::newRow("damaged database")
        << "aerion.db" << QByteArray("not a database\r\n") << "não é um banco de dados válido.";
}

void TestBackupDialog::restoreFailureGivesTheReason()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString archive = m_station->archive("backup.zip");
    // The archive is built in the backups area, and only the config folder is snapshotted for the
    // unchanged check.
    MakeZip(archive, {{entry, content.isNull() ? ReadFile(m_station->paths.databaseFile) : content}});
    const QMap<QString, QByteArray> before = Tree(m_station->paths.configFolder);
    rbRestaurar()->click();
    m_messages->answerNext(ui::MessageButton::Yes);
    start(archive);
    QCOMPARE(m_messages->messages().size(), 2);
    // The reason on a second line, naming the user's archive (not the scratch folder, gone by now).
    const QString file = QDir::toNativeSeparators(archive);
    // The reason's prefix names aerion.db only when the entry is aerion.db. For the no database
    // row the second line is "O arquivo de backup " followed by the native path and " não contém
    // aerion.db.".
    const QString expected = entry == "aerion.db" ? "O aerion.db do arquivo de backup " + file + " " + reason
                                                  : "O arquivo de backup " + file + " " + reason;
    checkMessage(1, "Erro", ui::MessageIcon::Error,
                 "Erro ao restaurar backup. Tente novamente!\r" + expected);
    QCOMPARE(m_resets->count(), 0);
    // Unlike a refused target, a failed restore leaves Iniciar enabled, so the same archive can be
    // tried again.
    QVERIFY(btIniciar()->isEnabled());
    QVERIFY(btCancelar()->isEnabled());
    QCOMPARE(btCancelar()->text(), QStringLiteral("C&ancelar"));
    QCOMPARE(Tree(m_station->paths.configFolder), before);
}

// Checks the laid-out dialog: every child must lie inside it, and every button with text must be
// at least its minimum size hint wide, so no label is cut. Then it fills a path in each mode and
// saves the pictures only when the folder variable is set.
void TestBackupDialog::shots()
{
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    for (QWidget* child : m_dialog->findChildren<QWidget*>()) {
        const QRect at(child->mapTo(m_dialog.get(), QPoint(0, 0)), child->size());
        QVERIFY2(m_dialog->rect().contains(at), qPrintable(child->objectName() + " outside"));
        if (const auto* button = qobject_cast<QAbstractButton*>(child); button && !button->text().isEmpty())
            QVERIFY2(button->width() >= button->minimumSizeHint().width(),
                     qPrintable(button->text() + " cut"));
    }
    const QString folder = qEnvironmentVariable("AERION_SHOTS_DIR");
    cpCaminho()->setText(QDir::toNativeSeparators(m_station->paths.backupsFolder + "Aerion70-141226.zip"));
    if (!folder.isEmpty())
        QVERIFY(m_dialog->grab().save(QDir(folder).filePath("backup-salvar.png")));
    // Choosing Restaurar empties the path, so it is typed again before the second picture.
    rbRestaurar()->click();
    cpCaminho()->setText(QDir::toNativeSeparators(m_station->paths.backupsFolder + "Aerion70.zip"));
    if (!folder.isEmpty())
        QVERIFY(m_dialog->grab().save(QDir(folder).filePath("backup-restaurar.png")));
}

// QTEST_MAIN builds the application and runs the slots; the moc include after it supplies the
// Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(TestBackupDialog)
#include "test_backupdialog.moc"
