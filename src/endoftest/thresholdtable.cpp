/*
 * A Qt table model over a working copy of the samples. fill copies samples 1 to NumAmostras into
 * rows and resets the view; setData changes only those rows; write copies the rows back (row r
 * into sample r + 1), converting the load through SetSampleLoad, and clears the samples that
 * follow. removeFrom cuts the tail, and flags allows editing only while m_editable is set, never
 * on Seq. m_loadedRows keeps the count as of the last fill; write does not change it.
 */
#include "endoftest/thresholdtable.h"

#include "core/endoftest.h"
#include "core/format.h"
#include "core/formulas.h"

#include <optional>

namespace {

// A heart rate typed in the table: up to three digits, as the column shows it.
constexpr int MaxTypedHeartRate = 999;

// An exact, case-sensitive match against "kgfm".
bool IsKgfm(const TProtocolo& protocolo)
{
    return protocolo.UnidCarga == QLatin1String("kgfm");
}

// A value that is not a string is converted directly. Blank text is 0, the FC column parses a
// whole number, and the other columns parse a decimal.
std::optional<double> TypedNumber(const QVariant& value, bool whole)
{
    std::optional<double> number;
    if (value.typeId() != QMetaType::QString)
        number = value.canConvert<double>() ? std::optional(value.toDouble()) : std::nullopt;
    else if (Trim(value.toString()).isEmpty())
        number = 0.0;
    else if (whole)
        number = ParseInteger(value.toString());
    else
        number = ParseNumber(value.toString());
    // Whole numbers must be integral and within 0–999, so "1000" or "-1" is refused; decimal
    // columns get no range check.
    if (number && whole &&
        (*number != static_cast<int>(*number) || *number < 0 || *number > MaxTypedHeartRate))
        return std::nullopt;
    return number;
}

} // namespace

void SetSampleLoad(TAmostra& amostra, const TProtocolo& protocolo, double rowLoad)
{
    // Off the cycle the row value is the load itself, and there is no kgf value.
    if (protocolo.TipoErgometro != u'C') {
        amostra.Carga = rowLoad;
        amostra.CargaKgfm = 0;
        return;
    }
    // The cadence comes from the stage this sample belongs to, so stages with different RPM
    // convert differently.
    const int rpm = StageAt(protocolo, amostra.Estagio).RPM;
    // For kgfm protocols the row holds kgf and watts are derived; otherwise the row holds watts
    // and kgf is derived.
    if (IsKgfm(protocolo)) {
        amostra.CargaKgfm = rowLoad;
        amostra.Carga = KgfToWatts(rowLoad, rpm);
    } else {
        amostra.Carga = rowLoad;
        amostra.CargaKgfm = WattsToKgf(rowLoad, rpm);
    }
}

ThresholdTable::ThresholdTable(QObject* parent) : QAbstractTableModel(parent) {}

void ThresholdTable::fill(const TDados& dados, const TProtocolo& protocolo)
{
    beginResetModel();
    m_rows.clear();
    const bool kgfm = IsKgfm(protocolo);
    // Samples are 1-based: sample k becomes row k − 1.
    for (int k = 1; k <= dados.NumAmostras; ++k) {
        const TAmostra& a = dados.Amostras[k];
        m_rows.append({a.TempoTotal, kgfm ? a.CargaKgfm : a.Carga, a.Inclinacao, a.VE, a.FC});
    }
    // The count at fill time bounds the rows TableKeys lets the grid reach.
    m_loadedRows = static_cast<int>(m_rows.size());
    endResetModel();
}

void ThresholdTable::write(TDados& dados, const TProtocolo& protocolo) const
{
    const int count = static_cast<int>(m_rows.size());
    for (int r = 0; r < count; ++r) {
        const Row& row = m_rows.at(r);
        // Row r goes back into sample r + 1, mirroring fill.
        TAmostra& a = dados.Amostras[r + 1];
        SetSampleLoad(a, protocolo, row.carga);
        a.Inclinacao = row.inclinacao;
        a.VE = row.ve;
        // VE4 is recomputed from the edited VE so that it matches it.
        a.VE4 = ::VE4(row.ve);
        // setData keeps fc within 0–999, which fits in quint16.
        a.FC = static_cast<quint16>(row.fc);
    }
    dados.NumAmostras = count;
    // Samples after the last row are cleared, so rows removed with removeFrom do not survive in
    // the record.
    ClearDados(dados, ClearSamples, count + 1, MaxAmostras);
}

void ThresholdTable::removeFrom(int row)
{
    // A row outside the table is ignored.
    if (row < 0 || row >= m_rows.size())
        return;
    // The view is told that every row from `row` to the end goes.
    beginRemoveRows({}, row, static_cast<int>(m_rows.size()) - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.end());
    endRemoveRows();
}

int ThresholdTable::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ThresholdTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ThresholdTable::data(const QModelIndex& index, int role) const
{
    // A row past the end, for example one just removed, gives nothing.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const bool display = role == Qt::DisplayRole;
    switch (index.column()) {
    case Seq:
        // Seq shown as minutes:seconds; 125 s gives "02:05".
        return Format("%2.2d:%2.2d", row.seq / 60, row.seq % 60);
    case Carga:
        // The edit role gives the plain value for the editor, not the display mask.
        return display ? FormatFloat(QStringLiteral("##0.0"), row.carga) : FloatToStr(row.carga);
    case Inclinacao:
        return display ? FormatFloat(QStringLiteral("##0.00"), row.inclinacao) : FloatToStr(row.inclinacao);
    case VE:
        return display ? FormatFloat(QStringLiteral("##0.0"), row.ve) : FloatToStr(row.ve);
    case FC:
        return display ? FormatFloat(QStringLiteral("#00"), row.fc) : QString::number(row.fc);
    default:
        return {};
    }
}

bool ThresholdTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Refuses edits while the table is not editable, and always on Seq.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Only the FC column is parsed as a whole number.
    const std::optional<double> number = TypedNumber(value, index.column() == FC);
    if (!number)
        return false;
    Row& row = m_rows[index.row()];
    switch (index.column()) {
    case Carga:
        row.carga = *number;
        break;
    case Inclinacao:
        row.inclinacao = *number;
        break;
    case VE:
        row.ve = *number;
        break;
    case FC:
        // The value was already checked to be a whole number from 0 to 999.
        row.fc = static_cast<int>(*number);
        break;
    default:
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant ThresholdTable::headerData(int, Qt::Orientation, int) const
{
    return {};
}

Qt::ItemFlags ThresholdTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Seq never becomes editable, even in edit mode.
    if (m_editable && index.column() != Seq)
        result |= Qt::ItemIsEditable;
    return result;
}
