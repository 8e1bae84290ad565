#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// What leaving a field gives: the text the field then holds, or the message refusing it.
struct FieldExit
{
    QString text;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// A number field's exit by its rule: a refused value stays as typed (its message shown, the focus
// back on the field, so the user corrects it where it is); an accepted one is written back as the
// rule shows it.
bool CheckNumberField(QLineEdit* field, FieldExit (*rule)(const QString&), QWidget* dialog);
