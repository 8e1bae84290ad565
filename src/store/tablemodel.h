#pragma once

#include "store/fields.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

// The rows of one table as the grids show them: read-only, one model column per visible field,
// header texts from the field labels, cells as display texts (Qt::DisplayRole) or stored values
// (Qt::EditRole). Hidden fields are still held and reachable by name. The data module fills the
// rows; windows bind views to the model and change data through the data module.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The object name is the dataset's name ("qAvaliacoes"); component names of its fields are
    // that name followed by the field name ("qAvaliacoesNomeAvaliado").
    TableModel(const QString& objectName, QList<FieldDef> fields, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<FieldDef>& fields() const { return m_fields; }
    // Index of the field in fields(), -1 when there is none of that name.
    int fieldIndex(const QString& name) const;
    // Model column of a visible field, -1 when it is hidden or unknown.
    int columnOf(const QString& name) const;
    const FieldDef& fieldAt(int column) const;
    QString componentName(const QString& field) const { return objectName() + field; }

    // The stored value and the shown text of a field of a row; null / empty for an unknown field.
    QVariant value(int row, const QString& field) const;
    QString displayText(int row, const QString& field) const;
    // The first row whose field holds the value, -1 when none does.
    int findRow(const QString& field, const QVariant& value) const;

    // Values of every field (in fields() order) of every row.
    const QList<QVariantList>& rows() const { return m_rows; }
    void setRows(QList<QVariantList> rows);
    void clear() { setRows({}); }

private:
    QList<FieldDef> m_fields;
    QList<int> m_columns; // field index of each model column
    QList<QVariantList> m_rows;
};
