#pragma once

#include <QString>

class TableModel;

// The search of the registry lists. A row reads as "/[" + text + "]\" for each of its fields in
// order; a row matches when that text holds the word (exact case) and is not the text of the
// previous match, so searching again moves on past the row found last.
QString RowSearchText(const TableModel& model, int row);

class RowSearch
{
public:
    // "&Localizar": the walk starts at the first row with no previous match.
    void restart() { m_previousMatch.clear(); }

    // Walks from row `from` to the end. Returns the first matching row, or -1 when the walk reached
    // the end of the list without one. An empty word matches no row.
    int next(const TableModel& model, int from, const QString& word);

private:
    QString m_previousMatch;
};
