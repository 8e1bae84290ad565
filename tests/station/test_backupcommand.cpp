// The main window's "Backup" command opens the backup dialog, directly or from the reminder when
// the program closes, and a backup made there starts the count of saved evaluations again.

#include "setup/frmbackup.h"
#include "station/mainwindow.h"
#include "store/paths.h"
#include "store/settings.h"
#include "support/linkdevices.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Drives the main window's Backup and Fechar actions with no serial ports. Each test gets a
// temporary station root and a MessageRecorder that captures the messages shown and answers the
// questions in turn. whenDialogShows must be called before the action is triggered, because the
// dialog it handles is modal and the trigger does not return until that dialog closes.
class TestBackupCommand : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void backupResetsTheCount();
    void reminderOpensTheBackupDialog();

private:
    // Runs `inDialog` on the backup dialog once it is shown modally, then closes it.
    void whenDialogShows(const std::function<void(TfrmBackup&)>& inDialog);

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MessageRecorder> m_messages;
    int m_dialogs = 0;
};

void TestBackupCommand::init()
{
    StrictTest::init();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(InstallStationPaths(StationPaths::underRoot(m_root->path())));
    m_messages = std::make_unique<MessageRecorder>();
    m_dialogs = 0;
}

void TestBackupCommand::cleanup()
{
    m_messages.reset();
    m_root.reset();
}

void TestBackupCommand::whenDialogShows(const std::function<void(TfrmBackup&)>& inDialog)
{
    // A zero-delay timer set before trigger() fires inside the modal dialog's event loop. At that
    // point activeModalWidget is the backup dialog.
    QTimer::singleShot(0, this, [this, inDialog] {
        auto* dialog = qobject_cast<TfrmBackup*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        ++m_dialogs;
        inDialog(*dialog);
        // Rejecting ends the modal loop, so the trigger() call in the test returns.
        dialog->reject();
    });
}

void TestBackupCommand::backupResetsTheCount()
{
    station::TfrmPrincipal window(NoPorts());
    // Twelve evaluations have been saved since the last backup; a successful backup must bring
    // this count to 0.
    window.setBackupCount(12);
    window.show();
    whenDialogShows([&](TfrmBackup& dialog) {
        dialog.findChild<QLineEdit*>("cpCaminho")->setText(m_root->filePath("backup.zip"));
        dialog.Iniciar();
    });
    window.action(QStringLiteral("Backup"))->trigger();
    QCOMPARE(m_dialogs, 1);
    QCOMPARE(m_messages->takeText(), QStringLiteral("Backup efetuado com sucesso!"));
    QCOMPARE(window.backupCount(), 0);

    // Nothing to remind of any more.
    window.action(QStringLiteral("Fechar"))->trigger();
    QVERIFY(!window.isVisible());
    // The success message is the only one shown, because with a count of 0 closing asks nothing.
    QCOMPARE(m_messages->messages().size(), 1);
    // The reset count is also written to the station settings, not only held by the window.
    QCOMPARE(StationSettings::current().backupCont(), 0);
}

void TestBackupCommand::reminderOpensTheBackupDialog()
{
    station::TfrmPrincipal window(NoPorts());
    // A count of 10 makes closing ask about a backup. Answering Yes opens the backup dialog
    // instead of closing. Rejecting that dialog leaves the window visible and the count unchanged.
    window.setBackupCount(10);
    window.show();
    m_messages->answerNext(ui::MessageButton::Yes);
    whenDialogShows([](TfrmBackup&) {});
    window.action(QStringLiteral("Fechar"))->trigger();
    QCOMPARE(m_dialogs, 1);
    QVERIFY(window.isVisible());
    QCOMPARE(window.backupCount(), 10);
}

QTEST_MAIN(TestBackupCommand)
#include "test_backupcommand.moc"
