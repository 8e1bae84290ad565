#pragma once

#include "core/records.h"

#include <QAbstractTableModel>
#include <QList>

// The threshold dialog's working table (TabelaTmp): one row per sample of the evaluation, in
// sample order, with the values the evaluator may correct before storing: load, incline, VE and
// heart rate. Edits stay in the table until it is written back into the evaluation.
class ThresholdTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Seq, Carga, Inclinacao, VE, FC, ColumnCount };

    struct Row
    {
        int seq = 0; // the sample's TempoTotal, s
        double carga = 0;
        double inclinacao = 0;
        double ve = 0;
        int fc = 0;
    };

    explicit ThresholdTable(QObject* parent = nullptr);

    // PreencherTabela: the rows of samples 1 to NumAmostras; Carga is the kgf load for "kgfm"
    // protocols, else the load. Pending edits are dropped.
    void fill(const TDados& dados, const TProtocolo& protocolo);
    // GravarTabela: writes the rows into samples 1 onwards (load in both units, incline, VE, VE4
    // and heart rate), sets NumAmostras to the row count and clears the samples after the last row.
    // Loads are converted with the cadence of the sample's stage; a cadence of 0 gives 0.
    void write(TDados& dados, const TProtocolo& protocolo) const;
    // Removes the row and every row after it.
    void removeFrom(int row);

    // The row count when the table was last filled or written back.
    int loadedRows() const { return m_loadedRows; }
    void setLoadedRows(int rows) { m_loadedRows = rows; }
    const Row& row(int row) const { return m_rows.at(row); }
    // Edit mode: every column but Seq can be changed.
    void setEditable(bool editable) { m_editable = editable; }
    bool editable() const { return m_editable; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Display: "%2.2d:%2.2d", "##0.0", "##0.00", "##0.0", "#00"; edit: the value with the comma.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Text typed in a cell: a number with the decimal comma (a whole number for FC); an empty text
    // is 0. Anything else is refused and the cell keeps its value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // No titles of the model's own: the grid draws its two-line titles.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<Row> m_rows;
    int m_loadedRows = 0;
    bool m_editable = false;
};

// The load of one table row written into a sample, in both units: the row holds kgf for "kgfm"
// cycle protocols, watts for other cycle protocols and km/h on the treadmill (no kgf).
void SetSampleLoad(TAmostra& amostra, const TProtocolo& protocolo, double rowLoad);
