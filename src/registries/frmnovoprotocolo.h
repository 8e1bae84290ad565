#pragma once

#include "core/records.h"
#include "registries/protocolrules.h"

#include <QDialog>

class FieldExits;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TfrmDM;

// The protocol editor: one protocol edited stage by stage in a working copy, regular stages
// derived from the first, every value checked, and the whole protocol stored on "&Inserir" /
// "&Alterar". The protocol list keeps one editor for all its inserts and changes; the
// new-evaluation dialog makes its own.
class TfrmNovoProtocolo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNovoProtocolo(TfrmDM& dm, QWidget* parent = nullptr);

    // "Novo Protocolo": numbered after the last protocol, unnamed, a cycle protocol of one regular
    // stage in kgfm with every value zero. Show it modally afterwards.
    void OpenNew();
    // "Alterar Protocolo" with the stored protocol; false when there is no such protocol.
    bool OpenChange(int protocolo);

    // The working copy (after a confirmed save: the protocol as stored).
    const TProtocolo& protocolo() const { return m_protocolo; }
    int currentStage() const { return m_atual; }
    // Whether the values shown are those of the working copy's current stage.
    bool stageUnchanged() const { return m_unchanged; }

private:
    void buildWindow();
    void showStage(int s);
    void ergometerChange();
    void detectChange();
    void updateControls();
    EstagioShown shownStage() const;

    bool checkDuracao();
    bool stageFieldsPass();

    void Aplicar();
    void CancelarEstagio();
    void ConfirmarNumEstagios();
    void EscolherRegulares();
    void EscolherIrregulares();
    void Salvar();

    TfrmDM& m_dm;
    TProtocolo m_protocolo;
    bool m_isNew = true;
    QString m_nomeAbertura;
    int m_atual = 1;
    bool m_unchanged = true;
    // A new protocol is stored only once a stage has been applied (or found equal to the copy).
    bool m_saveAllowed = false;
    bool m_loading = false;

    FieldExits* m_exits = nullptr;
    QLineEdit* cpProtocolo = nullptr;
    QLineEdit* cpNome = nullptr;
    QComboBox* cpTipoErgometro = nullptr;
    QSpinBox* cpNumEstagios = nullptr;
    QPushButton* btConfirmarNumEstagios = nullptr;
    QRadioButton* cpRegulares = nullptr;
    QRadioButton* cpIrregulares = nullptr;
    QLabel* cpEstagioAtual = nullptr;
    QSpinBox* cpDuracao = nullptr;
    QComboBox* cpUnidCarga = nullptr;
    QLabel* lbCarga = nullptr;
    QLineEdit* cpCarga = nullptr;
    QLineEdit* cpCargaIncr = nullptr;
    QLabel* lbRPM = nullptr;
    QSpinBox* cpRPM = nullptr;
    QLabel* lbInclinacao = nullptr;
    QLineEdit* cpInclinacao = nullptr;
    QLabel* lbInclinacaoIncr = nullptr;
    QLineEdit* cpInclinacaoIncr = nullptr;
    QPushButton* btAnterior = nullptr;
    QPushButton* btProximo = nullptr;
    QPushButton* btAplicar = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btInserir = nullptr;
};
