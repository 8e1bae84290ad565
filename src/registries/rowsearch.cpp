/*
 * Matches registry rows by their joined display text, remembering the last match so repeated
 * searches move forward.
 */
#include "registries/rowsearch.h"

#include "store/tablemodel.h"

QString RowSearchText(const TableModel& model, int row)
{
    QString text;
    for (const FieldDef& field : model.fields())
        text += QStringLiteral("/[") + model.displayText(row, field.name) + QStringLiteral("]\\");
    return text;
}

int RowSearch::next(const TableModel& model, int from, const QString& word)
{
    if (word.isEmpty())
        return -1;
    // A negative start counts as 0; a row whose text equals the last match is skipped even when it
    // is another row.
    for (int row = std::max(from, 0); row < model.rowCount(); ++row) {
        const QString text = RowSearchText(model, row);
        if (text.contains(word, Qt::CaseSensitive) && text != m_previousMatch) {
            m_previousMatch = text;
            return row;
        }
    }
    return -1;
}
