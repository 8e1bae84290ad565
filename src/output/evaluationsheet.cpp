/*
 * Produces the rows of an evaluation spreadsheet one at a time. Row 1 holds the header field
 * labels and row 3 their values. Rows 5 and 6 hold the sample titles and units, and each row from
 * FirstSampleRow on holds one sample. Sample columns skip the quantities OnErgometer rejects for
 * the cycle. Progress goes to 5, 10, 15 and 20 over the header rows, then to 20 plus the samples
 * written, and ends at 25 plus the sample count.
 */
#include "output/evaluationsheet.h"

#include "output/exportfields.h"
#include "output/exportsource.h"
#include "store/progress.h"

using xlsx::Cell;
using xlsx::Look;

namespace {

constexpr int LabelRow = 1;
constexpr int ValueRow = 3;
constexpr int TitleRow = 5;
constexpr int UnitRow = 6;
constexpr int DecimalFrom = 3; // sample values from column C carry "#,##0.00"
// Progress is reported after every 100th sample and after the last one.
constexpr int BlockRows = 100;
constexpr int ValueDecimalColumn = 21; // U3, the maximal oxygen uptake

} // namespace

EvaluationSheet::EvaluationSheet(const ExportSource& source, ProgressReporter& progress)
    : m_source(source), m_progress(progress), m_cycle(source.cycle()), m_samples(source.sampleCount())
{}

int EvaluationSheet::rowCount() const
{
    return FirstSampleRow + m_samples; // the row after the last sample closes the area
}

void EvaluationSheet::row(int row, QList<Cell>& cells)
{
    switch (row) {
    case LabelRow:
        headerLabels(cells);
        return;
    case ValueRow:
        headerValues(cells);
        advance(5);
        return;
    case TitleRow:
        advance(10);
        sampleTitles(cells, false);
        return;
    case UnitRow:
        sampleTitles(cells, true);
        advance(15);
        advance(20);
        return;
    default:
        break;
    }
    // k is 1-based: row FirstSampleRow holds sample 1. Rows that are neither header rows nor
    // sample rows give k < 1 and get no cells.
    const int k = row - FirstSampleRow + 1;
    if (k < 1)
        return;
    // The closing row adds no cells and ends progress, for example at 145 for 120 samples.
    if (k > m_samples) {
        advance(20 + m_samples + 5);
        return;
    }
    sample(k, cells);
    // With 250 samples, progress is set at samples 100, 200 and 250, giving 120, 220 and 270.
    if (k % BlockRows == 0 || k == m_samples)
        advance(20 + k);
}

void EvaluationSheet::headerLabels(QList<Cell>& cells) const
{
    int column = 0;
    for (const HeaderField& field : HeaderFields())
        cells.append(Cell::textAt(++column, QString::fromUtf8(field.sheetLabel), Look::Heading));
}

void EvaluationSheet::headerValues(QList<Cell>& cells) const
{
    int column = 0;
    for (const HeaderField& field : HeaderFields()) {
        ++column;
        const QString name = QLatin1String(field.field);
        const Look look = column == ValueDecimalColumn ? Look::CentredDecimal : Look::Centred;
        switch (field.kind) {
        case HeaderKind::Whole:
        case HeaderKind::Real:
            // A null value leaves no cell, so the column shows blank rather than 0.
            if (const QVariant value = m_source.value(name); !value.isNull())
                cells.append(Cell::numberAt(column, value.toDouble(), look));
            break;
        case HeaderKind::Text:
        case HeaderKind::Shown:
        case HeaderKind::CalibrationIndex: {
            // The calibration index does not depend on the field name.
            const QString text = field.kind == HeaderKind::Text    ? m_source.text(name)
                                 : field.kind == HeaderKind::Shown ? m_source.shownText(name)
                                                                   : m_source.calibrationIndex();
            if (!text.isEmpty())
                cells.append(Cell::textAt(column, text, look));
            break;
        }
        }
    }
}

void EvaluationSheet::sampleTitles(QList<Cell>& cells, bool units) const
{
    int column = 0;
    for (const SampleQuantity& quantity : SampleQuantities()) {
        // Titles, units and samples filter in the same way, so a quantity keeps the same column in
        // all three rows.
        if (!OnErgometer(quantity, m_cycle))
            continue;
        ++column;
        const QString text = units ? UnitOf(quantity, m_cycle) : QString::fromUtf8(quantity.title);
        // An empty title or unit still takes up its column; only the cell is left out.
        if (!text.isEmpty())
            cells.append(Cell::textAt(column, text, units ? Look::BoldCentred : Look::Heading));
    }
}

void EvaluationSheet::sample(int k, QList<Cell>& cells) const
{
    // Samples are read from index 1 of Amostras; index 0 is not read here.
    const TAmostra& amostra = m_source.dados().Amostras[k];
    int column = 0;
    for (const SampleQuantity& quantity : SampleQuantities()) {
        if (!OnErgometer(quantity, m_cycle))
            continue;
        ++column;
        // Time is written as text from TempoTotal. Number cells in columns 1 and 2 are plain, and
        // from column 3 on they get the decimal look.
        if (quantity.time)
            cells.append(Cell::textAt(column, TempoText(amostra.TempoTotal)));
        else
            cells.append(Cell::numberAt(column, quantity.value(amostra),
                                        column >= DecimalFrom ? Look::Decimal : Look::Plain));
    }
}

void EvaluationSheet::advance(int position)
{
    m_progress.setPosition(position);
}
