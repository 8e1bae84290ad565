#pragma once

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

class FieldExits;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordOperations;
class TfrmDM;

// The laboratory settings "Cadastro do Laboratório": the laboratory's name, the report logo,
// footer and bottom margin, the default evaluator, and the evaluator registry. It opens unchanged
// ("F&echar"); any change makes it "&Salvar" with "C&ancelar" beside it.
class TfrmCadLaboratorio : public QDialog
{
    Q_OBJECT
public:
    // Chooses the picture file for the logo; empty when the user cancels. Tests replace it.
    using ImageChooser = std::function<QString(QWidget* parent)>;

    // The open dialog's title and filters.
    static const QString ChooserTitle;
    static const QStringList ChooserFilters;

    explicit TfrmCadLaboratorio(TfrmDM& dm, QWidget* parent = nullptr);
    ~TfrmCadLaboratorio() override;

    void setImageChooser(ImageChooser chooser) { m_chooseImage = std::move(chooser); }

    bool changed() const { return m_changed; }
    // Whether the logo shown is one the user chose (stored as "RelLogotipo.bmp" on saving).
    bool userLogo() const { return m_userLogo; }
    // The logo shown; null when none is.
    const QImage& logo() const { return m_logo; }

    // Click on the logo: a new picture of at most 110 x 65 pixels.
    void EscolherLogo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void loadRow();
    void setChanged(bool changed);
    void showLogo(const QImage& logo);
    void RemoverLogo();
    void fillDefaultEvaluators();
    void updateEvaluatorButtons();
    void InserirAvaliador();
    void AlterarAvaliador();
    void ExcluirAvaliador();
    void evaluatorsChanged(bool stored);
    void Salvar();

    TfrmDM& m_dm;
    ImageChooser m_chooseImage;
    bool m_changed = false;
    bool m_userLogo = false;
    bool m_filling = false;
    QImage m_logo;

    std::unique_ptr<RecordOperations> m_evaluators;
    FieldExits* m_exits = nullptr;
    QLineEdit* cpNome = nullptr;
    QLabel* imLogotipo = nullptr;
    QPushButton* btRemoverLogo = nullptr;
    QLineEdit* cpRodape = nullptr;
    QLineEdit* cpMargemInf = nullptr;
    QTableView* dbAvaliadores = nullptr;
    QPushButton* btInserir = nullptr;
    QPushButton* btAlterar = nullptr;
    QPushButton* btExcluir = nullptr;
    QComboBox* cpAvaliadorPadrao = nullptr;
    QPushButton* btSalvar = nullptr;
    QPushButton* btCancelar = nullptr;
};
