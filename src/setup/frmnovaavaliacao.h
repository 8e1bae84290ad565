#pragma once

#include "core/records.h"
#include "output/templates.h"
#include "setup/newevaluation.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class EvaluationHeaderForm;
class InterfaceLink;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TEvaluationChoices;
class TfrmDM;

// "Nova Avaliação": who is tested, in which group, by whom, under which protocol, with body mass,
// height, body fat, rest heart rate, fitness level and observations, and whether the results go
// to a spreadsheet after the test. Persons, groups, evaluators and protocols can be created on the
// spot, the rest heart rate read from the receiver, and the entries kept for the next evaluation
// ("Manter dados").
//
// Use (polling off):
//     TfrmNovaAvaliacao dialog(dm, link, parent);
//     dialog.setParametersOpener(...);                // "&Parâmetros"
//     dialog.setProtocolCheck(...);                   // e.g. the treadmill's limits
//     dialog.Prepare(avaliacao, now, aquisicaoFC);
//     if (dialog.exec() == QDialog::Accepted) {
//         dialog.evaluation().fill(dados);            // the header's person part
//         protocolo = dialog.protocolo();             // loaded by the start checks
//     }
// When the start checks pass, the dialog writes "ManterDados" and, when it is set, the entries
// kept for the next evaluation, then closes confirmed. Cancelling changes nothing.
class TfrmNovaAvaliacao : public QDialog
{
    Q_OBJECT
public:
    // Opens the system parameters (modally) over the given window.
    using ParametersOpener = std::function<void(QWidget* parent)>;
    // Empty when the protocol can be run; otherwise why not (shown, and the dialog stays open).
    using ProtocolCheck = std::function<QString(const TProtocolo& protocolo)>;

    TfrmNovaAvaliacao(TfrmDM& dm, InterfaceLink& link, QWidget* parent = nullptr,
                      const std::optional<QString>& spreadsheetVersion = SpreadsheetVersion());

    // Shows the evaluation's number and date, enables the rest-heart-rate reading when the heart
    // rate comes from the receiver ("AquisicaoFC"), and, when "ManterDados" is set, restores the
    // entries kept from the last evaluation.
    void Prepare(int avaliacao, const QDateTime& data, bool heartRateAutomatic);
    // "&Parâmetros" is enabled once an opener is set.
    void setParametersOpener(ParametersOpener opener);
    // A check of the chosen protocol after the start checks, at "&Iniciar Avaliação".
    void setProtocolCheck(ProtocolCheck check) { m_checkProtocol = std::move(check); }

    // What the confirmed dialog hands over.
    NewEvaluation evaluation() const;
    const TProtocolo& protocolo() const { return m_protocolo; }

    TEvaluationChoices& choices() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void restoreKeptEntries();
    void keepEntries() const;
    void readRestHeartRate();
    void openParameters();
    void Iniciar();

    TfrmDM& m_dm;
    InterfaceLink& m_link;
    ParametersOpener m_openParameters;
    ProtocolCheck m_checkProtocol;
    TProtocolo m_protocolo;
    EvaluationHeaderForm* m_form = nullptr;

    QCheckBox* cpManterDados = nullptr;
    QCheckBox* cpExportarAutoExcel = nullptr;
    QLabel* lbPlanilhaModelo = nullptr;
    QComboBox* cpPlanilhaModelo = nullptr;
    QPushButton* btFCRepouso = nullptr;
    QPushButton* btIniciar = nullptr;
    QPushButton* btCancelar = nullptr;
    QPushButton* btParametros = nullptr;
    QPushButton* btGrafico = nullptr;
};
