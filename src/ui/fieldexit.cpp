/*
 * Runs a number field's rule on leaving it: a refusal shows its message and refocuses the field,
 * and an acceptance rewrites the field's text.
 */
#include "ui/fieldexit.h"

#include "ui/messages.h"

#include <QLineEdit>

bool CheckNumberField(QLineEdit* field, FieldExit (*rule)(const QString&), QWidget* dialog)
{
    const FieldExit exit = rule(field->text());
    if (!exit.ok()) {
        ui::ShowError(exit.error, dialog);
        field->setFocus();
        return false;
    }
    field->setText(exit.text);
    return true;
}
