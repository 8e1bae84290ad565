// The selection criteria of the evaluation list against any entries and stored values. The input
// is text, one item a line:
//   Field=Value                      a criterion (operator digit, operand), as the browser sets it
//   +Field=Value|Field=Value|...     an evaluation row; fields not named are empty (null)
// Field is a field of the evaluation model ("Peso", "NomeAvaliado", "Data"); values of rows are
// taken as the database gives them: numbers in number columns when they read as one, dates as
// their stored text.

#include "core/format.h"
#include "fuzzing.h"
#include "store/criteria.h"
#include "store/modelrows.h"
#include "store/sqlvalues.h"

#include <cmath>

namespace {

QVariant StoredValue(ColumnKind kind, const QString& text)
{
    if (text.isEmpty())
        return {};
    bool ok = false;
    switch (kind) {
    case ColumnKind::Integer:
        if (const qlonglong whole = text.toLongLong(&ok); ok)
            return whole;
        break;
    case ColumnKind::Real:
        if (const double real = text.toDouble(&ok); ok && std::isfinite(real))
            return real;
        if (const auto number = ParseNumber(text))
            return *number;
        break;
    case ColumnKind::Blob:
        return text.toUtf8();
    case ColumnKind::Date:
    case ColumnKind::Text:
        break;
    }
    return FromColumn(kind, text);
}

// The rows' positions, kept in each row's last value.
QList<int> Positions(const QList<QVariantList>& rows)
{
    QList<int> positions;
    for (const QVariantList& row : rows)
        positions.append(row.last().toInt());
    return positions;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString model = ModelName(Table::Avaliacoes);
    static const QList<FieldDef> fields = ModelFields(Table::Avaliacoes);
    auto fieldIndex = [](const QString& name) {
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i].name == name)
                return i;
        return qsizetype(-1);
    };

    Criteria criteria;
    QList<QVariantList> rows;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : text.split(u'\n')) {
        if (!line.startsWith(u'+')) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0)
                criteria.set(model + line.left(equals), line.mid(equals + 1));
            continue;
        }
        QVariantList row(fields.size());
        for (const QString& item : line.mid(1).split(u'|')) {
            const qsizetype equals = item.indexOf(u'=');
            const qsizetype field = fieldIndex(item.left(equals));
            if (equals > 0 && field >= 0)
                row[field] = StoredValue(fields[field].kind, item.mid(equals + 1));
        }
        row.append(static_cast<int>(rows.size()));
        rows.append(row);
    }

    const int entries = criteria.count();
    const QList<int> kept = Positions(FilterRows(model, fields, rows, criteria));
    FUZZ_CHECK(criteria.count() <= entries);
    FUZZ_CHECK(kept.size() <= rows.size());
    for (qsizetype i = 0; i < kept.size(); ++i)
        FUZZ_CHECK(kept[i] >= 0 && kept[i] < rows.size() && (i == 0 || kept[i - 1] < kept[i]));
    if (criteria.isEmpty())
        FUZZ_CHECK(kept.size() == rows.size());

    // The entries left judge the rows as they did: dropping an entry changed nothing else.
    const int left = criteria.count();
    FUZZ_CHECK(Positions(FilterRows(model, fields, rows, criteria)) == kept);
    FUZZ_CHECK(criteria.count() == left);
    return 0;
}
