#pragma once

#include "store/schema.h"

#include <QString>
#include <QVariantMap>
#include <optional>

class TableModel;

// Rules of the person, group and evaluator registries that need no window.

inline const QString ConfirmaExclusaoText = QStringLiteral("Confirma a exclusão?");
inline const QString NomeObrigatorioText = QStringLiteral("O Nome deve ser informado!");

// Why a row that evaluations refer to is kept (the blanks are part of the texts).
QString DeleteRefusalText(Table table);

// The stored columns of a row of the model, by column name (lookups and calculated fields left out).
QVariantMap RowValues(const TableModel& model, int row);

// Whether the row may be changed and deleted: the groups and evaluators numbered 0 (the group
// "INDIVIDUAL") belong to the registry itself. The number is the table's first field.
bool NumberedAboveZero(const TableModel& model, int row);

// Height in metres from 1 to 3; nothing for any other text.
std::optional<double> AlturaValue(const QString& text);

// A date field with the mask "99/99/9999" is blank when no digit has been typed.
bool DateBlank(const QString& text);

// "F" for "FEMININO", "M" for "MASCULINO"; empty for anything else. And back: "F" chooses
// "FEMININO", anything else "MASCULINO".
QString SexoCode(const QString& choice);
QString SexoChoice(const QString& code);
