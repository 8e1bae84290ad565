#pragma once

#include "core/records.h"
#include "store/outcome.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

class TfrmDM;

// What the exports read of one stored evaluation: its row as the evaluation list has it (with the
// person's, group's and evaluator's looked-up values) and its stored samples.
class ExportSource
{
public:
    ExportSource();
    ~ExportSource();

    // The stored or looked-up value of a field of the evaluation list; null when there is none.
    QVariant value(const QString& field) const { return m_values.value(field); }
    // The field's text: the value as text, empty when there is none.
    QString text(const QString& field) const { return value(field).toString(); }
    // The field's text as the evaluation list shows it (observations without the calibration
    // index, sex spelled out, ...).
    QString shownText(const QString& field) const { return m_shown.value(field); }
    // Whether the evaluation ran on the cycle ergometer (TipoErgometro "CICLO").
    bool cycle() const;
    // The calibration index recorded in the observations (after their last "|").
    QString calibrationIndex() const;

    // Samples 1 to NumAmostras.
    const TDados& dados() const { return *m_dados; }
    int sampleCount() const { return m_dados->NumAmostras; }

    friend Outcome ReadExportSource(TfrmDM& dm, int avaliacao, ExportSource& source);

private:
    QHash<QString, QVariant> m_values;
    QHash<QString, QString> m_shown;
    std::unique_ptr<TDados> m_dados;
};

// Whether a TipoErgometro ("CICLO", "ESTEIRA") is the cycle ergometer's.
bool IsCycleErgometer(const QString& tipoErgometro);

// Whether the stored evaluation ran on the cycle ergometer; fails when it is not stored.
Outcome StoredOnCycle(TfrmDM& dm, int avaliacao, bool& cycle);

// Reads the evaluation's row and samples; fails when the evaluation is not stored.
Outcome ReadExportSource(TfrmDM& dm, int avaliacao, ExportSource& source);

// A sample's TempoTotal as the samples grid shows it ("02:05").
QString TempoText(int seconds);
