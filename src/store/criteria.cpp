/*
 * Filters the rows of a model with name/value criteria, which Criteria keeps in insertion order
 * and looks up by a linear search. FilterRows first turns each entry that names one of the model's
 * fields into an ActiveCriterion. OperatorOf reads the operator digit, ReadCriterion parses the
 * operand once, and an entry whose operand does not parse is removed. A row is then kept only when
 * every active criterion accepts it through MeetsCriterion. That function compares numbers, dates
 * or texts according to the kind that CriterionOperandKind chose.
 */
#include "store/criteria.h"

#include "core/format.h"
#include "store/sqlvalues.h"

#include <optional>

void Criteria::set(const QString& name, const QString& value)
{
    // A second set with the same name overwrites the value in place and keeps the entry's
    // position.
    const qsizetype i = indexOf(name);
    if (i < 0)
        m_entries.append({name, value});
    else
        m_entries[i].second = value;
}

void Criteria::remove(const QString& name)
{
    const qsizetype i = indexOf(name);
    if (i >= 0)
        m_entries.removeAt(i);
}

QString Criteria::value(const QString& name) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? QString() : m_entries[i].second;
}

qsizetype Criteria::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == name)
            return i;
    return -1;
}

namespace {

enum class CriterionOperator { Equal = 0, StartsWith = 1, Contains = 2, AtLeast = 3, AtMost = 4 };

bool Ordered(CriterionOperator op)
{
    return op == CriterionOperator::Equal || op == CriterionOperator::AtLeast ||
           op == CriterionOperator::AtMost;
}

// Reals of the table itself and whole numbers compare their values, dates their days: as texts,
// "9" would come after "30" and "01/04/2024" before "14/03/2024".
bool NumberField(const FieldDef& field)
{
    return field.kind == ColumnKind::Integer ||
           (field.kind == ColumnKind::Real && field.source == FieldSource::Column);
}

struct ActiveCriterion
{
    int field;
    OperandKind kind;
    CriterionOperator op;
    QString operand;
    double number = 0;
    QDate date;
};

std::optional<CriterionOperator> OperatorOf(const QString& value)
{
    // Only the first character is the operator: "2SILVA" gives Contains, while an empty value, or
    // one that begins with "5" or with a letter, gives nothing.
    if (value.isEmpty() || value.front() < u'0' || value.front() > u'4')
        return std::nullopt;
    return static_cast<CriterionOperator>(value.front().unicode() - u'0');
}

template <typename T> bool Compare(CriterionOperator op, const T& stored, const T& operand)
{
    switch (op) {
    case CriterionOperator::Equal:
        return stored == operand;
    case CriterionOperator::AtLeast:
        return stored >= operand;
    case CriterionOperator::AtMost:
        return stored <= operand;
    // Starts-with and contains never reach this point, because CriterionOperandKind gives Number
    // or Date only for ordered operators; here they restrict nothing.
    case CriterionOperator::StartsWith:
    case CriterionOperator::Contains:
        break;
    }
    return true;
}

bool MeetsCriterion(const ActiveCriterion& c, const FieldDef& field, const QVariant& value,
                    const QString& candidate)
{
    if (c.kind == OperandKind::Number)
        return Compare(c.op, value.toDouble(), c.number);
    if (c.kind == OperandKind::Date) {
        const QDate stored = DateFromSql(value).date();
        // When the stored value gives no valid day, the row fails every date criterion, at-most
        // included.
        return stored.isValid() && Compare(c.op, stored, c.date);
    }
    // A number field that reaches this line has starts-with or contains; both compare the shown
    // text in exact case, and only starts-with passes it through Trim first.
    if (NumberField(field))
        return c.op == CriterionOperator::StartsWith ? Trim(candidate).startsWith(c.operand)
                                                     : candidate.contains(c.operand);
    switch (c.op) {
    case CriterionOperator::Equal:
        return candidate.compare(c.operand, Qt::CaseInsensitive) == 0;
    case CriterionOperator::StartsWith:
        return candidate.startsWith(c.operand, Qt::CaseInsensitive);
    case CriterionOperator::Contains:
        // Only the cell text is upper-cased, so this relies on the operand being stored in upper
        // case: "SILVA" matches "Silva".
        return candidate.toUpper().contains(c.operand);
    case CriterionOperator::AtLeast:
        // Texts are ordered by character code and case counts, so "b" comes after "Z".
        return candidate.compare(c.operand) >= 0;
    case CriterionOperator::AtMost:
        return candidate.compare(c.operand) <= 0;
    }
    return true;
}

// The entry's criterion, read once for all rows; nothing when its operand does not read as what
// it is compared with (the entry is then dropped).
std::optional<ActiveCriterion> ReadCriterion(int field, const FieldDef& def, CriterionOperator op,
                                             const QString& operand)
{
    ActiveCriterion c{field, CriterionOperandKind(def, static_cast<int>(op)), op, operand, 0, QDate()};
    if (!OperandReads(c.kind, operand))
        return std::nullopt;
    if (c.kind == OperandKind::Number)
        c.number = *ParseNumber(operand);
    else if (c.kind == OperandKind::Date)
        c.date = *ParseDate(operand);
    return c;
}

} // namespace

OperandKind CriterionOperandKind(const FieldDef& field, int operatorDigit)
{
    // A digit outside 0–4 is not an ordered operator, so it gives Text.
    if (!Ordered(static_cast<CriterionOperator>(operatorDigit)))
        return OperandKind::Text;
    if (NumberField(field))
        return OperandKind::Number;
    // A Real field that is not a column of the table itself falls through to Text here, like every
    // kind other than Date.
    return field.kind == ColumnKind::Date ? OperandKind::Date : OperandKind::Text;
}

bool OperandReads(OperandKind kind, const QString& operand)
{
    switch (kind) {
    case OperandKind::Number:
        return ParseNumber(operand).has_value();
    case OperandKind::Date:
        return ParseDate(operand).has_value();
    case OperandKind::Text:
        break;
    }
    return true;
}

QList<QVariantList> FilterRows(const QString& modelName, const QList<FieldDef>& fields,
                               QList<QVariantList> rows, Criteria& criteria)
{
    QList<ActiveCriterion> active;
    for (int i = 0; i < fields.size(); ++i) {
        // Entry names are the model's name followed by the field's name, for example "qAvaliacoes"
        // followed by "NomeAvaliado".
        const QString name = modelName + fields[i].name;
        if (!criteria.contains(name))
            continue;
        const QString value = criteria.value(name);
        const std::optional<CriterionOperator> op = OperatorOf(value);
        // An entry without a known operator digit stays in criteria but restricts nothing.
        if (!op)
            continue;
        // mid(1) drops the digit, so "2SILVA" gives "SILVA". An operand that does not read removes
        // its entry from criteria itself, which is why criteria is taken by reference.
        if (const std::optional<ActiveCriterion> c = ReadCriterion(i, fields[i], *op, value.mid(1)))
            active.append(*c);
        else
            criteria.remove(name);
    }
    if (active.isEmpty())
        return rows;

    QList<QVariantList> kept;
    for (QVariantList& row : rows) {
        bool accepted = true;
        for (const ActiveCriterion& c : active) {
            const QVariant& value = row[c.field];
            // c.field indexes both the row and fields, so each row holds one value per field, in
            // field order. The first criterion that fails rejects the row.
            if (!MeetsCriterion(c, fields[c.field], value, DisplayText(fields[c.field], value))) {
                accepted = false;
                break;
            }
        }
        if (accepted)
            kept.append(std::move(row));
    }
    return kept;
}
