/*
 * Holds one table's rows as a read-only Qt model. Every row keeps all fields, while m_columns maps
 * each model column to the field index of a visible field. Views call data() and headerData() by
 * model column, which goes through m_columns. Lookups by name go through fieldIndex() over all
 * fields, hidden ones included. setRows() replaces all the rows at once inside a model reset.
 */
#include "store/tablemodel.h"

TableModel::TableModel(const QString& objectName, QList<FieldDef> fields, QObject* parent)
    : QAbstractTableModel(parent), m_fields(std::move(fields))
{
    setObjectName(objectName);
    // Visible fields keep their field order. For example, fields A (visible), B (hidden) and C
    // (visible) give m_columns [0, 2], so model column 1 shows field C.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].visible)
            m_columns.append(i);
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const int field = m_columns[index.column()];
    // Each row must hold one value per field, in fields() order. The field index is not checked
    // against the row's length.
    const QVariant& stored = m_rows[index.row()][field];
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(m_fields[field], stored);
    case Qt::EditRole:
        return stored;
    case Qt::TextAlignmentRole: {
        const ColumnKind kind = m_fields[field].kind;
        // Only plain integers and reals are right-aligned. A number with any other display rule is
        // aligned left, like text.
        const bool number = (kind == ColumnKind::Integer || kind == ColumnKind::Real) &&
                            m_fields[field].rule == DisplayRule::Plain;
        return QVariant::fromValue(Qt::Alignment(number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_fields[m_columns[section]].caption();
}

int TableModel::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return i;
    return -1;
}

int TableModel::columnOf(const QString& name) const
{
    // An unknown name gives fieldIndex -1, which indexOf does not find, so both unknown and hidden
    // fields give -1.
    return static_cast<int>(m_columns.indexOf(fieldIndex(name)));
}

const FieldDef& TableModel::fieldAt(int column) const
{
    // The column must be a valid model column; it is not checked.
    return m_fields[m_columns[column]];
}

QVariant TableModel::value(int row, const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row][i];
}

QString TableModel::displayText(int row, const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= m_rows.size())
        return {};
    return DisplayText(m_fields[i], m_rows[row][i]);
}

int TableModel::findRow(const QString& field, const QVariant& value) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        return -1;
    for (int row = 0; row < m_rows.size(); ++row)
        if (!m_rows[row][i].isNull() && m_rows[row][i] == value)
            return row;
    return -1;
}

void TableModel::setRows(QList<QVariantList> rows)
{
    // The reset tells attached views to drop and reread all rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}
