#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace ui {

// The "&Confirmar" (btConfirmar) and "C&ancelar" (btCancelar) buttons of a dialog with their
// pictures, at the right of a row for the dialog's layout. "C&ancelar" closes the dialog with
// Cancel; neither takes Enter for itself.
struct ConfirmCancel
{
    QHBoxLayout* row;
    QPushButton* confirm;
    QPushButton* cancel;
};
ConfirmCancel MakeConfirmCancel(QDialog* dialog);

} // namespace ui
