/*
 * Saves or restores a backup archive. Choosing an option, by its radio button or by clicking its
 * picture, clears the path. Abrir asks for a file through m_chooseFile and checks it before
 * enabling Iniciar. Iniciar runs Salvar or Restaurar, which check the path again and call
 * MakeBackup or RestoreBackup under a wait cursor. Buttons are disabled while the work runs and
 * given back on each failure; on success, finished shows a message, emits counterReset and turns
 * Cancel into Fechar.
 */
#include "setup/frmbackup.h"

#include "store/backup.h"
#include "store/paths.h"
#include "ui/filedialog.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Also used by RunFileDialog, the default file chooser.
const QStringList TfrmBackup::BackupFilter{QStringLiteral("Arquivos de Backup (*.zip)"),
                                           QStringLiteral("Todos os arquivos (*.*)")};

namespace {

const QString CancelCaption = QStringLiteral("C&ancelar");
const QString RestoreError = QStringLiteral("Erro ao restaurar backup. Tente novamente!");

QString RunFileDialog(QWidget* parent, const TfrmBackup::FileRequest& request)
{
    // A save request opens the dialog in save mode, and any other request in open mode.
    ui::FileDialog dialog(parent, request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen,
                          request.title, TfrmBackup::BackupFilter);
    dialog.setDirectory(request.folder);
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.selectFile(request.fileName);
    return dialog.choose();
}

void ShowAttention(const QString& text, QWidget* parent)
{
    ui::ShowMessage({QStringLiteral("Atenção"), ui::MessageIcon::Information, ui::MessageButton::Ok, text},
                    parent);
}

// The work itself keeps the user-interface thread (the tables are closed meanwhile).
template <typename Work> auto WithWaitCursor(Work work)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto result = work();
    QApplication::restoreOverrideCursor();
    return result;
}

} // namespace

TfrmBackup::TfrmBackup(TfrmDM& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_chooseFile(RunFileDialog), m_backupsFolder(Paths().backupsFolder),
      rbSalvar(new QRadioButton(QStringLiteral("Salvar"))),
      rbRestaurar(new QRadioButton(QStringLiteral("Restaurar"))), imSalvar(new QLabel),
      imRestaurar(new QLabel), cpCaminho(new QLineEdit), btAbrir(new QPushButton),
      btIniciar(new QPushButton(QStringLiteral("&Iniciar"))), btCancelar(new QPushButton(CancelCaption))
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup"));
    ui::ApplyWindowLook(this);
    // Created up front so the file dialog can open in it; mkpath does nothing when the folder
    // exists.
    QDir().mkpath(m_backupsFolder);

    rbSalvar->setObjectName(QStringLiteral("rbSalvar"));
    rbRestaurar->setObjectName(QStringLiteral("rbRestaurar"));
    // Checked before toggled is connected, so optionChosen does not run at construction.
    rbSalvar->setChecked(true);
    imSalvar->setObjectName(QStringLiteral("imSalvar"));
    imSalvar->setPixmap(ui::Picture(QStringLiteral("imBtnDocumentSave")));
    imRestaurar->setObjectName(QStringLiteral("imRestaurar"));
    imRestaurar->setPixmap(ui::Picture(QStringLiteral("imBtnAbrir")));
    for (QLabel* picture : {imSalvar, imRestaurar}) {
        picture->setCursor(Qt::PointingHandCursor);
        // The filter lets a click on either picture choose its option.
        picture->installEventFilter(this);
    }
    cpCaminho->setObjectName(QStringLiteral("cpCaminho"));
    cpCaminho->setMinimumWidth(420);
    auto* lbCaminho = new QLabel(QStringLiteral("Localização:"));
    lbCaminho->setObjectName(QStringLiteral("lbCaminho"));
    lbCaminho->setBuddy(cpCaminho);
    btAbrir->setObjectName(QStringLiteral("btAbrir"));
    btAbrir->setIcon(ui::Picture(QStringLiteral("imDocumentPreviewPlus")));
    btAbrir->setToolTip(QStringLiteral("Procurar..."));
    btIniciar->setObjectName(QStringLiteral("btIniciar"));
    btIniciar->setIcon(ui::Picture(QStringLiteral("imSystemRun")));
    btIniciar->setEnabled(false);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    for (QPushButton* button : {btAbrir, btIniciar, btCancelar})
        button->setAutoDefault(false);

    auto* panel = new ui::PicturePanel(QStringLiteral("imBackup"));
    auto* options = new QHBoxLayout;
    options->addWidget(imSalvar);
    options->addWidget(rbSalvar);
    options->addSpacing(40);
    options->addWidget(imRestaurar);
    options->addWidget(rbRestaurar);
    options->addStretch();
    auto* path = new QHBoxLayout;
    path->addWidget(cpCaminho, 1);
    path->addWidget(btAbrir);
    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(12, 10, 12, 12);
    inside->addLayout(options);
    inside->addSpacing(8);
    inside->addWidget(lbCaminho);
    inside->addLayout(path);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btIniciar);
    buttons->addWidget(btCancelar);
    buttons->setContentsMargins(8, 0, 8, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Backup")));
    layout->addLayout(ui::Framed(panel));
    layout->addLayout(buttons);
    ui::InstallEnterMovesOn(this);

    connect(rbSalvar, &QRadioButton::toggled, this, &TfrmBackup::optionChosen);
    connect(rbRestaurar, &QRadioButton::toggled, this, &TfrmBackup::optionChosen);
    connect(cpCaminho, &QLineEdit::textChanged, this,
            [this](const QString& text) { btIniciar->setEnabled(!text.isEmpty()); });
    connect(btAbrir, &QPushButton::clicked, this, &TfrmBackup::Abrir);
    connect(btIniciar, &QPushButton::clicked, this, &TfrmBackup::Iniciar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmBackup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == imSalvar)
            rbSalvar->setChecked(true);
        else if (watched == imRestaurar)
            rbRestaurar->setChecked(true);
    }
    // The press is not consumed: the picture still receives it.
    return QDialog::eventFilter(watched, event);
}

void TfrmBackup::optionChosen(bool checked)
{
    // toggled comes both for the button turned off and for the one turned on; only the latter
    // acts, so the path is cleared once per change.
    if (!checked)
        return;
    cpCaminho->clear();
    btIniciar->setEnabled(false);
}

void TfrmBackup::Abrir()
{
    const bool restore = rbRestaurar->isChecked();
    // Restoring proposes RestoreFileName; saving proposes a name built from today's date.
    const FileRequest request =
        restore ? FileRequest{QStringLiteral("Restaurar"), m_backupsFolder, RestoreFileName, false}
                : FileRequest{QStringLiteral("Salvar"), m_backupsFolder, BackupFileName(QDate::currentDate()),
                              true};
    const QString chosen = m_chooseFile(this, request);
    // A cancelled file dialog returns an empty name and leaves the path as it was; the checks
    // below still run on that path.
    if (!chosen.isEmpty())
        cpCaminho->setText(QDir::toNativeSeparators(chosen));
    const QString path = cpCaminho->text();
    if (path.isEmpty())
        return;
    // Undoes an earlier finished's "&Fechar", since a new path starts a new operation.
    btCancelar->setText(CancelCaption);
    if (restore) {
        if (QFileInfo(path).isFile())
            btIniciar->setEnabled(true);
        else
            ui::ShowError(QStringLiteral("Arquivo não encontrado!"), this);
    } else {
        const QFileInfo target(path);
        // A save target must be an absolute path whose folder exists; a bare file name, for
        // instance, is refused.
        if (target.isAbsolute() && QFileInfo(target.absolutePath()).isDir())
            btIniciar->setEnabled(true);
        else
            ui::ShowError(BackupPathInvalid, this);
    }
}

void TfrmBackup::Iniciar()
{
    // Both are off while the work runs, so it cannot be started again or cancelled by the button.
    btIniciar->setEnabled(false);
    btCancelar->setEnabled(false);
    if (rbRestaurar->isChecked())
        Restaurar();
    else
        Salvar();
}

void TfrmBackup::Salvar()
{
    const QString path = QDir::fromNativeSeparators(cpCaminho->text());
    if (Outcome target = CheckBackupTarget(path); !target) {
        ui::ShowError(target.error, this);
        // On a refused target only Cancel comes back; Iniciar returns once the path text changes.
        btCancelar->setEnabled(true);
        return;
    }
    const Outcome made = WithWaitCursor([&] { return MakeBackup(m_dm, Paths(), path); });
    if (!made) {
        ui::ShowError(QStringLiteral("Erro ao efetuar backup. Tente novamente!\r") + made.error, this);
        // After a failed backup both buttons come back, so the same path can be tried again.
        btIniciar->setEnabled(true);
        btCancelar->setEnabled(true);
        return;
    }
    finished(QStringLiteral("Backup efetuado com sucesso!"));
}

void TfrmBackup::Restaurar()
{
    // The user confirms first; answering No gives back only Cancel, and Iniciar stays off until
    // the path changes.
    if (!ui::AskYesNo(
            QStringLiteral("Os dados acrescentados após o último Backup serão perdidos. Deseja realmente "
                           "continuar?"),
            ui::MessageIcon::Warning, this)) {
        btCancelar->setEnabled(true);
        return;
    }
    const QString path = QDir::fromNativeSeparators(cpCaminho->text());
    // Checked again, because the file may have gone since Abrir accepted it, or the path may have
    // been typed.
    if (!QFileInfo(path).isFile()) {
        ui::ShowError(QStringLiteral("Arquivo não encontrado!"), this);
        btCancelar->setEnabled(true);
        return;
    }
    if (const Outcome restored = WithWaitCursor([&] { return RestoreBackup(m_dm, Paths(), path); });
        !restored) {
        // The reason on a second line: "Tente novamente" alone misleads when the archive is damaged.
        ui::ShowError(RestoreError + u'\r' + restored.error, this);
        btIniciar->setEnabled(true);
        btCancelar->setEnabled(true);
        return;
    }
    finished(QStringLiteral("Backup restaurado com sucesso!"));
}

void TfrmBackup::finished(const QString& message)
{
    ShowAttention(message, this);
    // Emitted after the success message, on both save and restore.
    emit counterReset();
    // Cancel becomes Fechar; Iniciar stays off until the path changes.
    btCancelar->setText(QStringLiteral("&Fechar"));
    btCancelar->setEnabled(true);
}
