/*
 * Defines what each table's grid model holds and reads its rows from the database. ModelFields
 * takes the table's columns and appends the lookup and calculated fields listed in derivedFields,
 * plus pVO2CARGA for samples. It then sets display rules and, for the evaluation and sample
 * models, reorders the fields so the grid's columns come first. ReadModelRows runs the table's
 * SELECT and copies each Column field by name. It then fills each derived field with one query
 * over its source table, matching keys through KeyOf, and last gives sample rows pVO2CARGA from
 * the evaluation's stored VO2 maximum.
 */
#include "store/modelrows.h"

#include "store/evaluationrows.h"
#include "store/sqlvalues.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace {

using K = ColumnKind;

// A field filled from another table: the value of valueColumn in the first row of table `from`
// whose key equals this row's rowKey field. Rows are taken in stored order; stages in stage order,
// so a protocol gets its first stage's values (calculated fields).
struct Derived
{
    Table model;
    const char* field;
    const char* label;
    const char* format;
    // FillDerived matches this table's first column against the row key, and valueColumn must be a
    // column of it because DerivedKind reads its kind.
    Table from;
    const char* valueColumn;
    // Names a stored column of the model's own table, not a derived field.
    const char* rowKey;
};

// clang-format off
constexpr Derived derivedFields[] = {
    {Table::Avaliacoes, "NomeAvaliado", "Avaliado", "", Table::Avaliados, "Nome", "Avaliado"},
    {Table::Avaliacoes, "Apelido", "", "", Table::Avaliados, "Apelido", "Avaliado"},
    {Table::Avaliacoes, "Modalidade", "", "", Table::Avaliados, "Modalidade", "Avaliado"},
    {Table::Avaliacoes, "Posicao", "Posição", "", Table::Avaliados, "Posicao", "Avaliado"},
    {Table::Avaliacoes, "Altura", "", "0.00", Table::Avaliados, "Altura", "Avaliado"},
    {Table::Avaliacoes, "NomeGrupo", "Grupo", "", Table::Grupos, "Nome", "Grupo"},
    {Table::Avaliacoes, "Temporada", "", "", Table::Grupos, "Temporada", "Grupo"},
    {Table::Avaliacoes, "NomeProtocolo", "Protocolo", "", Table::Protocolos, "Nome", "Protocolo"},
    {Table::Avaliacoes, "NomeAvaliador", "Avaliador", "", Table::Avaliadores, "Nome", "Avaliador"},
    {Table::Laboratorio, "NomeAvaliadorPadrao", "", "", Table::Avaliadores, "Nome", "AvaliadorPadrao"},
    {Table::Protocolos, "Duracao", "Duração", "##0", Table::ProtocolosEstagios, "Duracao", "Protocolo"},
    {Table::Protocolos, "Carga", "Carga (W)", "##0.00", Table::ProtocolosEstagios, "Carga", "Protocolo"},
    {Table::Protocolos, "CargaKgfm", "Carga (kgfm)", "##0.00", Table::ProtocolosEstagios, "CargaKgfm", "Protocolo"},
    {Table::Protocolos, "CargaIncr", "Incr. Carga", "##0.00", Table::ProtocolosEstagios, "CargaIncr", "Protocolo"},
    {Table::Protocolos, "RPM1", "RPM", "#00", Table::ProtocolosEstagios, "RPM", "Protocolo"},
    {Table::Protocolos, "Inclinacao", "Inclinação", "##0.00", Table::ProtocolosEstagios, "Inclinacao", "Protocolo"},
    {Table::Protocolos, "InclinacaoIncr", "Incr. Inclinação", "##0.00", Table::ProtocolosEstagios, "InclinacaoIncr", "Protocolo"},
};
// clang-format on

bool FromStages(const Derived& d)
{
    // Stage-derived fields are marked Calculated and read in Estagio order; the others are Lookups
    // read in rowid order.
    return d.from == Table::ProtocolosEstagios;
}

// The columns of the browser's evaluation grid, in their order (the sample grid shows
// SampleColumns()); the models' other columns are hidden.
const QStringList avaliacoesShown{
    "Avaliacao", "NomeAvaliado",  "Apelido",   "Modalidade",    "Posicao",       "NomeGrupo",
    "Temporada", "NomeProtocolo", "TipoTeste", "TipoErgometro", "AquisicaoFC",   "Data",
    "Idade",     "Sexo",          "Peso",      "Altura",        "FCRepouso",     "Gordura",
    "Individuo", "FCLimiar1",     "FCLimiar",  "VO2Maximo",     "NomeAvaliador", "Observacao"};

const char* const pVO2Carga = "pVO2CARGA";

// A derived value has the kind of the column it comes from.
ColumnKind DerivedKind(const Derived& d)
{
    return FindColumn(TableOf(d.from), QLatin1String(d.valueColumn))->kind;
}

FieldDef DerivedField(const Derived& d)
{
    FieldDef field;
    field.name = QLatin1String(d.field);
    field.kind = DerivedKind(d);
    field.label = QString::fromUtf8(d.label);
    field.format = QLatin1String(d.format);
    // Neither source is read from the model's SELECT; both are filled afterwards by FillDerived.
    field.source = FromStages(d) ? FieldSource::Calculated : FieldSource::Lookup;
    return field;
}

// Puts the shown fields first, in the given order; the rest follow hidden.
QList<FieldDef> Arranged(const QList<FieldDef>& fields, const QStringList& shown)
{
    // A shown name with no matching field is skipped; shown fields keep their visible flag, so a
    // hidden column stays hidden even when listed.
    QList<FieldDef> arranged;
    for (const QString& name : shown)
        for (const FieldDef& field : fields)
            if (field.name == name)
                arranged.append(field);
    for (FieldDef field : fields)
        if (!shown.contains(field.name)) {
            field.visible = false;
            arranged.append(field);
        }
    return arranged;
}

void SetRule(QList<FieldDef>& fields, const char* name, DisplayRule rule)
{
    for (FieldDef& field : fields)
        if (field.name == QLatin1String(name))
            field.rule = rule;
}

QString SelectStatement(Table table)
{
    const QString name = QLatin1String(TableOf(table).name);
    switch (table) {
    case Table::Avaliados:
        return QStringLiteral("SELECT * FROM %1 ORDER BY Avaliado").arg(name);
    case Table::Grupos:
        return QStringLiteral("SELECT * FROM %1 ORDER BY Grupo").arg(name);
    case Table::Protocolos:
        return QStringLiteral("SELECT * FROM %1 ORDER BY Protocolo").arg(name);
    case Table::ProtocolosEstagios:
        // The parent is bound to this placeholder because HasParent is true for this table.
        return QStringLiteral("SELECT * FROM %1 WHERE Protocolo = ? ORDER BY Estagio").arg(name);
    case Table::Avaliacoes:
        return QStringLiteral("SELECT * FROM %1 ORDER BY Avaliacao").arg(name);
    case Table::AvaliacoesDados:
        return SamplesSelectStatement();
    case Table::Laboratorio:
    case Table::Avaliadores:
        break;
    }
    // Stored order.
    return QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name);
}

bool HasParent(Table table)
{
    return table == Table::ProtocolosEstagios || table == Table::AvaliacoesDados;
}

// Keys compare as whole numbers, whether stored as numbers or as their text (AVALIACOES.Avaliador).
std::optional<qint64> KeyOf(const QVariant& value)
{
    bool ok = false;
    // Going through text makes the number 7 and the text " 7 " both give 7. A null or non-numeric
    // value gives nullopt, so such rows are neither indexed nor filled.
    const qint64 key = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(key) : std::nullopt;
}

Outcome FillDerived(const QSqlDatabase& db, const Derived& d, const QList<FieldDef>& fields,
                    QList<QVariantList>& rows)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const TableDef& from = TableOf(d.from);
    // Reads the key and the value of every row of the source table, not only the keys present in
    // rows.
    if (Outcome ran =
            Run(query, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                           .arg(QLatin1String(from.columns.front().name), QLatin1String(d.valueColumn),
                                QLatin1String(from.name),
                                FromStages(d) ? QStringLiteral("Estagio") : QStringLiteral("rowid")));
        !ran)
        return ran;
    const ColumnKind kind = DerivedKind(d);
    QHash<qint64, QVariant> values;
    // Only the first row per key is kept, so with stages sorted by Estagio a protocol gets its
    // first stage's Duracao, Carga and so on.
    while (query.next())
        if (const std::optional<qint64> key = KeyOf(query.value(0)); key && !values.contains(*key))
            values.insert(*key, FromColumn(kind, query.value(1)));

    qsizetype target = -1, rowKey = -1;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].name == QLatin1String(d.field))
            target = i;
        // Requiring a stored column keeps the key from being matched to a derived field of the
        // same name.
        if (fields[i].name == QLatin1String(d.rowKey) && fields[i].source == FieldSource::Column)
            rowKey = i;
    }
    // A key with no match gets a null QVariant from values.value; a row whose key does not parse
    // keeps the null it was read with.
    for (QVariantList& row : rows)
        if (const std::optional<qint64> key = KeyOf(row[rowKey]))
            row[target] = values.value(*key);
    return Outcome::success();
}

Outcome FillPVO2Carga(const QSqlDatabase& db, int avaliacao, const QList<FieldDef>& fields,
                      QList<QVariantList>& rows)
{
    double vo2Maximo = 0;
    // A failure reading the stored maximum is returned as is, and every row keeps a null
    // pVO2CARGA.
    if (Outcome read = StoredVO2Maximo(db, avaliacao, vo2Maximo); !read)
        return read;
    qsizetype target = -1, vo2RelCarga = -1;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].name == QLatin1String(pVO2Carga))
            target = i;
        if (fields[i].name == QLatin1String("VO2RelCarga"))
            vo2RelCarga = i;
    }
    // When ShownPVO2Carga gives nothing for a row, its cell stays null and shows empty.
    for (QVariantList& row : rows)
        if (const std::optional<double> shown = ShownPVO2Carga(row[vo2RelCarga].toDouble(), vo2Maximo))
            row[target] = *shown;
    return Outcome::success();
}

} // namespace

QString ModelName(Table table)
{
    switch (table) {
    case Table::Avaliados:
        return QStringLiteral("qAvaliados");
    case Table::Grupos:
        return QStringLiteral("qGrupos");
    case Table::Protocolos:
        return QStringLiteral("qProtocolos");
    case Table::ProtocolosEstagios:
        return QStringLiteral("qProtocolosEstagios");
    case Table::Avaliacoes:
        return QStringLiteral("qAvaliacoes");
    case Table::AvaliacoesDados:
        return QStringLiteral("qAvaliacoesDados");
    case Table::Laboratorio:
        return QStringLiteral("qLaboratorio");
    case Table::Avaliadores:
        break;
    }
    // Avaliadores falls out of the switch to here.
    return QStringLiteral("qAvaliadores");
}

QList<FieldDef> ModelFields(Table table)
{
    QList<FieldDef> fields = ColumnFields(TableOf(table));
    // Derived fields come after all columns, so their positions in each row follow the column
    // ones.
    for (const Derived& d : derivedFields)
        if (d.model == table)
            fields.append(DerivedField(d));
    switch (table) {
    case Table::Protocolos:
        SetRule(fields, "TipoErgometro", DisplayRule::TipoErgometro);
        SetRule(fields, "TipoEstagio", DisplayRule::TipoEstagio);
        break;
    case Table::Avaliacoes:
        SetRule(fields, "Sexo", DisplayRule::Sexo);
        SetRule(fields, "Observacao", DisplayRule::Observacao);
        // Rules are set by name before reordering, and Arranged copies whole fields, so the rules
        // survive.
        fields = Arranged(fields, avaliacoesShown);
        break;
    case Table::AvaliacoesDados: {
        FieldDef calculated;
        calculated.name = QLatin1String(pVO2Carga);
        calculated.kind = K::Real;
        // It has no label, so its header is its name.
        calculated.format = QStringLiteral("##0.0");
        calculated.source = FieldSource::Calculated;
        fields.append(calculated);
        SetRule(fields, "TempoTotal", DisplayRule::TempoTotal);
        // Appended before Arranged, so it is placed if SampleColumns lists it and hidden
        // otherwise.
        fields = Arranged(fields, SampleColumns());
        break;
    }
    default:
        break;
    }
    return fields;
}

Outcome ReadModelRows(const QSqlDatabase& db, Table table, int parent, const QList<FieldDef>& fields,
                      QList<QVariantList>& rows)
{
    // A failed SELECT returns with no rows. A failure in a later fill returns the rows read so far
    // with some derived fields unfilled.
    rows.clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Outcome ran =
            Run(query, SelectStatement(table), HasParent(table) ? QVariantList{parent} : QVariantList());
        !ran)
        return ran;
    // Columns are found by name, so a database of an older version (lacking later columns) reads too.
    QList<int> columns;
    const QSqlRecord record = query.record();
    for (const FieldDef& field : fields)
        columns.append(field.source == FieldSource::Column ? record.indexOf(field.name) : -1);
    while (query.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i)
            row.append(columns[i] >= 0 ? FromColumn(fields[i].kind, query.value(columns[i])) : QVariant());
        rows.append(std::move(row));
    }
    // Runs after every row is read, since each fill walks all rows.
    for (const Derived& d : derivedFields)
        if (d.model == table)
            if (Outcome filled = FillDerived(db, d, fields, rows); !filled)
                return filled;
    if (table == Table::AvaliacoesDados)
        return FillPVO2Carga(db, parent, fields, rows);
    return Outcome::success();
}
