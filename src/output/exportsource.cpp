/*
 * Gathers what the exports read of one stored evaluation. ReadExportSource loads the whole
 * evaluation list and finds the evaluation's row. It copies each field's value and display text
 * into the source's two hashes, then loads the samples into the owned TDados. StoredOnCycle
 * answers only the ergometer question, with one query.
 */
#include "output/exportsource.h"

#include "core/observation.h"
#include "store/datamodule.h"
#include "store/modelrows.h"
#include "store/tablemodel.h"

#include <QSqlQuery>

// TDados exists from construction on, so dados() and sampleCount() can be called before any read.
ExportSource::ExportSource() : m_dados(std::make_unique<TDados>()) {}

ExportSource::~ExportSource() = default;

namespace {

Outcome NotFound(int avaliacao)
{
    return Outcome::failure(QStringLiteral("A Avaliação %1 não foi encontrada.").arg(avaliacao));
}

} // namespace

bool IsCycleErgometer(const QString& tipoErgometro)
{
    // An exact, case-sensitive comparison: only "CICLO" counts, and anything else, including
    // empty, is the treadmill.
    return tipoErgometro == u"CICLO";
}

bool ExportSource::cycle() const
{
    return IsCycleErgometer(text(QStringLiteral("TipoErgometro")));
}

Outcome StoredOnCycle(TfrmDM& dm, int avaliacao, bool& cycle)
{
    QSqlQuery query(dm.connection().db());
    query.prepare(QStringLiteral("SELECT TipoErgometro FROM AVALIACOES WHERE Avaliacao = :avaliacao"));
    query.bindValue(QStringLiteral(":avaliacao"), avaliacao);
    // A failed query and a missing row both give the not-found failure, and `cycle` is left as it
    // was.
    if (!query.exec() || !query.next())
        return NotFound(avaliacao);
    cycle = IsCycleErgometer(query.value(0).toString());
    return Outcome::success();
}

QString ExportSource::calibrationIndex() const
{
    return SplitObservation(text(QStringLiteral("Observacao"))).index;
}

Outcome ReadExportSource(TfrmDM& dm, int avaliacao, ExportSource& source)
{
    // The whole list, not the browser's filtered one: the evaluation may lie outside its criteria.
    TableModel list(ModelName(Table::Avaliacoes), ModelFields(Table::Avaliacoes));
    QList<QVariantList> rows;
    if (Outcome read = ReadModelRows(dm.connection().db(), Table::Avaliacoes, 0, list.fields(), rows); !read)
        return read;
    list.setRows(std::move(rows));
    const int row = list.findRow(QStringLiteral("Avaliacao"), avaliacao);
    if (row < 0)
        return NotFound(avaliacao);
    // Cleared so a reused source keeps no fields of an earlier evaluation. A not-found result
    // returns before this, leaving the old content in place.
    source.m_values.clear();
    source.m_shown.clear();
    for (const FieldDef& field : list.fields()) {
        source.m_values.insert(field.name, list.value(row, field.name));
        source.m_shown.insert(field.name, list.displayText(row, field.name));
    }
    // The sample load's outcome becomes the result. The row's values are already stored even when
    // it fails.
    return dm.LoadSamples(avaliacao, *source.m_dados);
}

QString TempoText(int seconds)
{
    // A throwaway field definition with the TempoTotal display rule, so the text matches what the
    // samples grid shows.
    FieldDef tempo;
    tempo.name = QStringLiteral("TempoTotal");
    tempo.kind = ColumnKind::Integer;
    tempo.rule = DisplayRule::TempoTotal;
    return DisplayText(tempo, seconds);
}
