#pragma once

#include "output/textexport.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QRadioButton;
class TfrmDM;

// The field choice of the text export ("Exportar..."): every field, or only the fields checked
// in the list. The choice is kept in the configuration file ("EC_0" to "EC_56", "EC_OP") and
// offered again next time.
class TfrmExportarCampos : public QDialog
{
    Q_OBJECT
public:
    // The list follows the evaluation's ergometer: the load item names its unit, and the items
    // the other ergometer has are disabled.
    explicit TfrmExportarCampos(bool cycle, QWidget* parent = nullptr);

    // The fields to export, set by "&Confirmar".
    const ExportChoice& choice() const { return m_choice; }

    void Confirmar();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void optionChosen();
    bool anyChecked() const;

    ExportChoice m_choice{};
    bool m_shown = false;

    QRadioButton* rbTodos;
    QRadioButton* rbSelecionados;
    QListWidget* clCampos;
    QPushButton* btConfirmar;
    QPushButton* btCancelar;
};

// The browser's text export of evaluation `avaliacao`: the field choice, the save dialog (".txt"
// tab-separated, anything else with ";") and the file with the progress window.
void ExportarTexto(TfrmDM& dm, int avaliacao, QWidget* parent = nullptr);
