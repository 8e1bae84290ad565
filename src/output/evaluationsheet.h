#pragma once

#include "output/xlsxcontent.h"

#include <QString>

class ExportSource;
class ProgressReporter;

// The sheet of an exported evaluation, columns A to AE: the header labels (row 1, turned) and
// values (row 3), the sample column titles (row 5, turned) and units (row 6), then one row per
// sample from row 8. A treadmill evaluation fills A to AE, a cycle-ergometer one A to AA; the
// sample values from column C on carry the number format "#,##0.00" (shown "#.##0,00" with the
// decimal comma). The row after the last sample closes the sheet's area.
//
// The progress window follows the sheet as it is written: range 0 to samples + 25, 5 and 10 for
// the header, 15 and 20 for the titles and their formats, one step per sample, and 5 more at
// the end.
class EvaluationSheet : public xlsx::SheetContent
{
public:
    static constexpr int Columns = 31; // A to AE
    static constexpr int FirstSampleRow = 8;

    EvaluationSheet(const ExportSource& source, ProgressReporter& progress);

    int rowCount() const override;
    int columnCount() const override { return Columns; }
    void row(int row, QList<xlsx::Cell>& cells) override;

private:
    void headerLabels(QList<xlsx::Cell>& cells) const;
    void headerValues(QList<xlsx::Cell>& cells) const;
    void sampleTitles(QList<xlsx::Cell>& cells, bool units) const;
    void sample(int k, QList<xlsx::Cell>& cells) const;
    void advance(int position);

    const ExportSource& m_source;
    ProgressReporter& m_progress;
    const bool m_cycle;
    const int m_samples;
};
