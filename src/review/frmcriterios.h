#pragma once

#include "review/browserrules.h"
#include "store/fields.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Critério de Seleção": the criterion of one column of the evaluation list. Its result is a
// CriterionClose: "&Confirmar" 1, "C&ancelar" (and Escape) 2, "&Remover este Critério" 5.
// "&Confirmar" with a value that does not read as the column compares it says why and stays open.
class TfrmCriterios : public QDialog
{
    Q_OBJECT
public:
    // field: the column's field; shown: the column's entry, if any.
    TfrmCriterios(const FieldDef& field, const CriterionShown& shown, QWidget* parent = nullptr);

    int criterion() const;
    QString value() const;

public slots:
    // Escape and the window's close button cancel, as "C&ancelar" does.
    void reject() override;

private:
    void confirmar();

    FieldDef m_field;
    QLineEdit* cpCampo;
    QComboBox* cpCriterio;
    QLineEdit* cpValor;
    QPushButton* btRemover;
    QPushButton* btCancelar;
    QPushButton* btConfirmar;
};
