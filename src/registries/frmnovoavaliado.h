#pragma once

#include "registries/recordeditor.h"

class QComboBox;
class FieldExits;

// The person editor: the person's columns, the date of birth (typed as dd/mm/yyyy and checked
// when the field is left), the sex and the height of 1 to 3 m.
class TfrmNovoAvaliado : public TRecordEditor
{
    Q_OBJECT
public:
    explicit TfrmNovoAvaliado(QWidget* parent = nullptr);

    // A new person starts without date of birth and without sex; a stored one shows both.
    void ShowRow(const QVariantMap& row, bool isNew) override;
    // Adds Nascimento, Sexo ("F" or "M") and Altura to the bound columns.
    QVariantMap EditedRow() const override;

protected:
    bool ConfirmChecks() override;

private:
    bool checkNascimento();

    FieldExits* m_exits;
    QLineEdit* m_nascimento;
    QComboBox* m_sexo;
    QLineEdit* m_altura;
};
