#pragma once

#include <QDialog>
#include <optional>

class QPushButton;
class QRadioButton;

// "Selecionar Tipo do Teste...": whether the test being saved was maximal ("Máximo", chosen at
// first) or submaximal ("Submáximo"). Cancelling asks "Cancelar Avaliação?" first.
class TfrmTipoTeste : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTipoTeste(QWidget* parent = nullptr);

    bool maximal() const;

public slots:
    // Asks "Cancelar Avaliação?" and closes only on Yes.
    void reject() override;

private:
    QRadioButton* rbMaximo;
    QRadioButton* rbSubmaximo;
    QPushButton* btConfirmar;
    QPushButton* btCancelar;
};

// The question as the evaluation's store asks it: whether the test was maximal, or nothing when
// the evaluator cancelled (the store then writes nothing).
std::optional<bool> AskMaximalTest(QWidget* parent);
