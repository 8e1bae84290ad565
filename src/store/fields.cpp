/*
 * Builds grid field definitions from a table's columns and turns stored values into the text a
 * grid shows. DisplayText tries the field's display rule first. The code rules map a one-letter
 * stored code to a word, Observacao keeps the note part of SplitObservation, and TempoTotal
 * formats seconds. Only Plain fields go on to formatting by column kind and display mask.
 */
#include "store/fields.h"

#include "core/format.h"
#include "core/observation.h"
#include "store/sqlvalues.h"

namespace {

QString TipoErgometroText(const QString& stored)
{
    return stored == u"C" ? QStringLiteral("CICLO") : QStringLiteral("ESTEIRA");
}

QString TipoEstagioText(const QString& stored)
{
    return stored == u"R" ? QStringLiteral("Regular") : QStringLiteral("Irregular");
}

QString SexoText(const QString& stored)
{
    return stored == u"M" ? QStringLiteral("MASCULINO") : QStringLiteral("FEMININO");
}

QString TempoTotalText(qint64 seconds)
{
    // Minutes are not wrapped into hours: 125 gives 2 and 5, shown as 02:05, and 6000 gives
    // 100:00.
    return Format(QStringLiteral("%2.2d:%2.2d"), seconds / 60, seconds % 60);
}

} // namespace

QList<FieldDef> ColumnFields(const TableDef& table)
{
    QList<FieldDef> fields;
    for (const ColumnDef& column : table.columns) {
        FieldDef field;
        field.name = QLatin1String(column.name);
        field.kind = column.kind;
        field.label = QString::fromUtf8(column.label);
        field.format = QLatin1String(column.format);
        field.visible = !column.hidden;
        fields.append(field);
    }
    return fields;
}

QString DisplayText(const FieldDef& field, const QVariant& value)
{
    // Checked before the rules, so a missing code shows empty rather than the fallback word.
    if (value.isNull())
        return {};
    switch (field.rule) {
    case DisplayRule::TipoErgometro:
        return TipoErgometroText(value.toString());
    case DisplayRule::TipoEstagio:
        return TipoEstagioText(value.toString());
    case DisplayRule::Sexo:
        return SexoText(value.toString());
    case DisplayRule::Observacao:
        return SplitObservation(value.toString()).note;
    case DisplayRule::TempoTotal:
        return TempoTotalText(value.toLongLong());
    case DisplayRule::Plain:
        break;
    }
    switch (field.kind) {
    case ColumnKind::Integer:
        // A masked integer goes through the float formatter with the same mask as a real.
        return field.format.isEmpty() ? QString::number(value.toLongLong())
                                      : FormatFloat(field.format, value.toDouble());
    case ColumnKind::Real:
        return field.format.isEmpty() ? FloatToStr(value.toDouble())
                                      : FormatFloat(field.format, value.toDouble());
    case ColumnKind::Date:
        return DateText(DateFromSql(value).date());
    case ColumnKind::Text:
        return value.toString();
    case ColumnKind::Blob:
        break;
    }
    return {};
}
