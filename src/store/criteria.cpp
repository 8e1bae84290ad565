#include "store/criteria.h"

#include "core/format.h"

#include <optional>

void Criteria::set(const QString& name, const QString& value)
{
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

bool ComparesAsNumber(const FieldDef& field)
{
    return field.kind == ColumnKind::Real && field.source == FieldSource::Column;
}

struct ActiveCriterion
{
    int field;
    CriterionOperator op;
    QString operand;
    double number;
};

std::optional<CriterionOperator> OperatorOf(const QString& value)
{
    if (value.isEmpty() || value.front() < u'0' || value.front() > u'4')
        return std::nullopt;
    return static_cast<CriterionOperator>(value.front().unicode() - u'0');
}

bool MeetsCriterion(const FieldDef& field, const QVariant& value, const QString& candidate,
                    CriterionOperator op, const QString& operand, double number)
{
    if (ComparesAsNumber(field)) {
        const double stored = value.toDouble();
        switch (op) {
        case CriterionOperator::Equal:
            return stored == number;
        case CriterionOperator::StartsWith:
            return Trim(candidate).startsWith(operand);
        case CriterionOperator::Contains:
            return candidate.contains(operand);
        case CriterionOperator::AtLeast:
            return stored >= number;
        case CriterionOperator::AtMost:
            return stored <= number;
        }
        return true;
    }
    switch (op) {
    case CriterionOperator::Equal:
        return candidate.compare(operand, Qt::CaseInsensitive) == 0;
    case CriterionOperator::StartsWith:
        return candidate.startsWith(operand, Qt::CaseInsensitive);
    case CriterionOperator::Contains:
        return candidate.toUpper().contains(operand);
    case CriterionOperator::AtLeast:
        return candidate.compare(operand) >= 0;
    case CriterionOperator::AtMost:
        return candidate.compare(operand) <= 0;
    }
    return true;
}

} // namespace

QList<QVariantList> FilterRows(const QString& modelName, const QList<FieldDef>& fields,
                               QList<QVariantList> rows, Criteria& criteria)
{
    QList<ActiveCriterion> active;
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = modelName + fields[i].name;
        if (!criteria.contains(name))
            continue;
        const QString value = criteria.value(name);
        const std::optional<CriterionOperator> op = OperatorOf(value);
        if (!op)
            continue;
        const QString operand = value.mid(1);
        double number = 0;
        if (ComparesAsNumber(fields[i])) {
            const std::optional<double> parsed = ParseNumber(operand);
            if (!parsed) {
                criteria.remove(name);
                continue;
            }
            number = *parsed;
        }
        active.append({i, *op, operand, number});
    }
    if (active.isEmpty())
        return rows;

    QList<QVariantList> kept;
    for (QVariantList& row : rows) {
        bool accepted = true;
        for (const ActiveCriterion& c : active) {
            const FieldDef& field = fields[c.field];
            const QVariant& value = row[c.field];
            if (!MeetsCriterion(field, value, DisplayText(field, value), c.op, c.operand, c.number)) {
                accepted = false;
                break;
            }
        }
        if (accepted)
            kept.append(std::move(row));
    }
    return kept;
}
