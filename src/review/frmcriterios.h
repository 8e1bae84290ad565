#pragma once

#include "review/browserrules.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Critério de Seleção": the criterion of one column of the evaluation list. Its result is a
// CriterionClose: "&Confirmar" 1, "C&ancelar" (and Escape) 2, "&Remover este Critério" 5.
class TfrmCriterios : public QDialog
{
    Q_OBJECT
public:
    // campo: the column's title; shown: the column's entry, if any.
    TfrmCriterios(const QString& campo, const CriterionShown& shown, QWidget* parent = nullptr);

    int criterion() const;
    QString value() const;

public slots:
    // Escape and the window's close button cancel, as "C&ancelar" does.
    void reject() override;

private:
    QLineEdit* cpCampo;
    QComboBox* cpCriterio;
    QLineEdit* cpValor;
    QPushButton* btRemover;
    QPushButton* btCancelar;
    QPushButton* btConfirmar;
};
