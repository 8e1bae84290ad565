#pragma once

#include "store/schema.h"

#include <QList>
#include <QString>
#include <QVariant>

// How a stored code is shown wherever its field is displayed (editing is not affected).
enum class DisplayRule {
    Plain,         // the display format, if any
    TipoErgometro, // "C" -> "CICLO", anything else -> "ESTEIRA"
    TipoEstagio,   // "R" -> "Regular", anything else -> "Irregular"
    Sexo,          // "M" -> "MASCULINO", anything else -> "FEMININO"
    Observacao,    // the note without the calibration index after its last "|" (SplitObservation)
    TempoTotal,    // seconds as "mm:ss"
};

enum class FieldSource {
    Column,     // a column of the model's own table
    Lookup,     // looked up in another table by a key of this row
    Calculated, // worked out from other values when the rows are read
};

// One field of a grid model.
struct FieldDef
{
    QString name;
    ColumnKind kind = ColumnKind::Text;
    QString label;  // header text; the name when empty
    QString format; // display mask ("##0.0", "#00", "dd/mm/yyyy")
    FieldSource source = FieldSource::Column;
    DisplayRule rule = DisplayRule::Plain;
    bool visible = true;

    QString caption() const { return label.isEmpty() ? name : label; }
};

// The fields of every column of a table, in table order; hidden columns are not visible.
QList<FieldDef> ColumnFields(const TableDef& table);

// The text a grid shows for a value of the field: empty for a null value; otherwise after the
// display rule and the display format (decimal comma).
QString DisplayText(const FieldDef& field, const QVariant& value);
