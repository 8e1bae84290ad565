#pragma once

#include "core/records.h"
#include "endoftest/storeevaluation.h"

#include <QDialog>

class EvaluationHeaderForm;
class QLineEdit;
class QPushButton;
class TEvaluationChoices;
class TfrmDM;

// "Editar Avaliação": corrects a stored evaluation's header (evaluator, person, weight, body fat,
// rest heart rate, fitness level, group and season, protocol, observations) and gives a VE
// correction index. The choices are those of a new evaluation, records can be created on the spot.
// The dialog reads the evaluation buffer's header (Preencher) and, once "&Salvar" passed its checks,
// writes it back (Aplicar); the caller stores the evaluation.
class TfrmEditarAvaliacao : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditarAvaliacao(TfrmDM& dm, QWidget* parent = nullptr);

    // Shows the header of the evaluation in the buffer and its protocol's number.
    void Preencher(const TDados& dados, const TProtocolo& protocolo);
    // Writes the edited header into the buffer, the protocol loaded by "&Salvar" into the protocol
    // record and the VE correction index into the store settings.
    void Aplicar(TDados& dados, TProtocolo& protocolo, StoreSettings& settings) const;

    TEvaluationChoices& choices() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void Salvar();

    TfrmDM& m_dm;
    EvaluationHeaderForm* m_form = nullptr;
    TProtocolo m_protocolo;

    QLineEdit* cpICVE = nullptr;
    QPushButton* btSalvar = nullptr;
    QPushButton* btCancelar = nullptr;
};

// The browser's "Editar Avaliação": the stored evaluation `avaliacao` into the buffer, the dialog,
// and on "&Salvar" each sample's stage, load and VO2 from the load derived again from the
// (possibly changed) protocol and the evaluation stored again in place (asking the test type).
// NoSamples when the evaluation has no samples, Cancelled when the dialog was cancelled.
StoreResult EditStoredHeader(int avaliacao, int configuredPeriod, TDados& dados, TProtocolo& protocolo,
                             StoreServices& services);
