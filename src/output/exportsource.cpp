#include "output/exportsource.h"

#include "core/observation.h"
#include "store/datamodule.h"
#include "store/modelrows.h"
#include "store/tablemodel.h"

ExportSource::ExportSource() : m_dados(std::make_unique<TDados>()) {}

ExportSource::~ExportSource() = default;

bool ExportSource::cycle() const
{
    return text(QStringLiteral("TipoErgometro")) == u"CICLO";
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
        return Outcome::failure(QStringLiteral("A Avaliação %1 não foi encontrada.").arg(avaliacao));
    source.m_values.clear();
    source.m_shown.clear();
    for (const FieldDef& field : list.fields()) {
        source.m_values.insert(field.name, list.value(row, field.name));
        source.m_shown.insert(field.name, list.displayText(row, field.name));
    }
    return dm.LoadSamples(avaliacao, *source.m_dados);
}

QString TempoText(int seconds)
{
    FieldDef tempo;
    tempo.name = QStringLiteral("TempoTotal");
    tempo.kind = ColumnKind::Integer;
    tempo.rule = DisplayRule::TempoTotal;
    return DisplayText(tempo, seconds);
}
