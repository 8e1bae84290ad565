#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TfrmDM;

// The backup dialog "Backup": saves the database, the configuration file and the logos into a ZIP
// archive ("Salvar") or restores such an archive over them ("Restaurar").
class TfrmBackup : public QDialog
{
    Q_OBJECT
public:
    // What a file dialog of the window asks: its title, starting folder and file name; a save
    // dialog or an open dialog. Both show BackupFilter and add ".zip" to a name without extension.
    struct FileRequest
    {
        QString title;
        QString folder;
        QString fileName;
        bool save = false;
    };
    // Runs a file dialog; the chosen path, empty when cancelled. Tests replace it.
    using FileChooser = std::function<QString(QWidget* parent, const FileRequest& request)>;

    static const QStringList BackupFilter;

    // The documents folder's "Backups/" is made when missing.
    explicit TfrmBackup(TfrmDM& dm, QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // Browsing (btAbrir) and starting (btIniciar), as the buttons do.
    void Abrir();
    void Iniciar();

signals:
    // A backup or restore succeeded: evaluations are counted again from 0.
    void counterReset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void optionChosen(bool checked);
    void Salvar();
    void Restaurar();
    void finished(const QString& message);

    TfrmDM& m_dm;
    FileChooser m_chooseFile;
    QString m_backupsFolder;

    QRadioButton* rbSalvar;
    QRadioButton* rbRestaurar;
    QLabel* imSalvar;
    QLabel* imRestaurar;
    QLineEdit* cpCaminho;
    QPushButton* btAbrir;
    QPushButton* btIniciar;
    QPushButton* btCancelar;
};
