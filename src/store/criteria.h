#pragma once

#include "store/fields.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The selection criteria of the evaluation list (slCriterios): one name=value entry per field that
// has a criterion. The name is the field's component name ("qAvaliacoesNomeAvaliado"); the value is
// the operator digit followed by the operand in upper case without surrounding blanks ("2SILVA").
class Criteria
{
public:
    // Adds the entry or replaces the one of that name.
    void set(const QString& name, const QString& value);
    void remove(const QString& name);
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    // The entry's value; empty when there is none.
    QString value(const QString& name) const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    int count() const { return static_cast<int>(m_entries.size()); }
    void clear() { m_entries.clear(); }

private:
    qsizetype indexOf(const QString& name) const;

    QList<QPair<QString, QString>> m_entries;
};

// What a criterion's operand must read as: real columns of the table itself and whole-number
// fields compare their value with a number (decimal comma), date fields their day with a date
// "dd/mm/yyyy", for equal, at-least and at-most (operator digits 0, 3 and 4); every other field and
// operator compares texts, which any operand is.
enum class OperandKind { Text, Number, Date };
OperandKind CriterionOperandKind(const FieldDef& field, int operatorDigit);
// Whether the operand reads as that kind.
bool OperandReads(OperandKind kind, const QString& operand);

// Filters the rows of a model with the criteria that name its fields (entries of other names are
// left alone). Operator digits: 0 "Igual a", 1 "Inicia com", 2 "Contem", 3 "Maior ou Igual que",
// 4 "Menor ou Igual que". Numbers and dates compare as CriterionOperandKind says; starts-with and
// contains use the shown text (numbers in exact case). Every other field (lookups, texts) compares
// the text the grid shows: equal and starts-with ignoring case, contains in upper case, at-least
// and at-most in plain character order. The criterion dialog takes no operand that does not read;
// an entry with one all the same (set by other code) is dropped from the list before any row is
// judged, and an entry without a known operator digit restricts nothing. No entries: every row
// stays.
QList<QVariantList> FilterRows(const QString& modelName, const QList<FieldDef>& fields,
                               QList<QVariantList> rows, Criteria& criteria);
