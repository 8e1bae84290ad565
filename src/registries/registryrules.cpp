/*
 * Plain rules for the person, group and evaluator registries: the refusal texts, the row copy
 * handed to editors, the changeable-row test, and the reading of height, date and sex fields.
 */
#include "registries/registryrules.h"

#include "core/format.h"
#include "core/texthelpers.h"
#include "store/tablemodel.h"

QString DeleteRefusalText(Table table)
{
    switch (table) {
    case Table::Avaliados:
        return QStringLiteral("Existem Avaliações deste Avaliado\rVocê deve excluí-las primeiro.   \r\r    "
                              "Exclusão Cancelada        ");
    case Table::Grupos:
        return QStringLiteral("Existem Avaliações deste Grupo\rVocê deve excluí-las primeiro.   \r\r  "
                              "Exclusão Cancelada        ");
    case Table::Avaliadores:
        return QStringLiteral("Existem Avaliações deste Avaliador\rVocê deve excluí-las primeiro.   \r\r    "
                              "Exclusão Cancelada        ");
    case Table::Protocolos:
        return QStringLiteral("Existem Avaliações com este Protocolo\r   Você deve excluí-las primeiro.    "
                              "\r\r         Exclusão Cancelada!         ");
    default:
        // Any other table has no refusal text.
        return {};
    }
}

QVariantMap RowValues(const TableModel& model, int row)
{
    QVariantMap values;
    // Only fields whose source is a column are copied; the others are absent from the map.
    for (const FieldDef& field : model.fields())
        if (field.source == FieldSource::Column)
            values.insert(field.name, model.value(row, field.name));
    return values;
}

bool NumberedAboveZero(const TableModel& model, int row)
{
    // A negative row, as on an empty list, is never changeable.
    return row >= 0 && model.value(row, model.fields().front().name).toLongLong() > 0;
}

std::optional<double> AlturaValue(const QString& text)
{
    const std::optional<double> value = ParseNumber(text);
    // Both bounds are accepted: 1 and 3 pass, while 0.99, 3.01 or a text that ParseNumber cannot
    // read give nothing.
    if (!value || *value < 1 || *value > 3)
        return std::nullopt;
    return value;
}

bool DateBlank(const QString& text)
{
    // A mask that still shows only its placeholders and slashes has no digits and is blank; a
    // single typed digit makes it not blank.
    return DigitsOnly(text).isEmpty();
}

QString SexoCode(const QString& choice)
{
    if (choice == QStringLiteral("FEMININO"))
        return QStringLiteral("F");
    if (choice == QStringLiteral("MASCULINO"))
        return QStringLiteral("M");
    return {};
}

QString SexoChoice(const QString& code)
{
    // Any code but "F", an empty one included, shows as "MASCULINO".
    return code == QStringLiteral("F") ? QStringLiteral("FEMININO") : QStringLiteral("MASCULINO");
}
