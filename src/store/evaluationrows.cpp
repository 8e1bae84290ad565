/*
 * Converts one evaluation between the TDados record and its stored rows: one AVALIACOES row built
 * from the header and the extras, and one AVALIACOESDADOS row per sample. A single constexpr table
 * of sample fields (column name plus getter and setter) drives everything about samples: the
 * grid's column list, the insert statement and its named placeholders, the binding in
 * SampleWriter, and the reading back from either a live query or rows a model already holds.
 * WriteEvaluationRows clears or checks the evaluation number, inserts the header row, prepares the
 * writer once and then writes samples 1 to NumAmostras in order. Reading clears the samples, takes
 * VO2Maximo from the stored row and refills samples from 1, working out pVO2CARGA again.
 */
#include "store/evaluationrows.h"

#include "core/formulas.h"
#include "store/sqlvalues.h"

#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <array>
#include <type_traits>

namespace {

// One stored field of a sample: its column and how it is read from and written to TAmostra.
struct SampleField
{
    // Name of the stored column, which is also the grid column and the placeholder name. get and
    // set come from captureless lambdas turned into function pointers, so the whole table can be
    // constexpr.
    const char* column;
    QVariant (*get)(const TAmostra&);
    void (*set)(TAmostra&, const QVariant&);
};

template <auto Member> constexpr SampleField Field(const char* column)
{
    using T = std::remove_cvref_t<decltype(std::declval<TAmostra>().*Member)>;
    // remove_cvref_t is needed because applying .* to the declval rvalue yields a reference type,
    // not the member's plain type.
    if constexpr (std::is_integral_v<T>)
        return {column, [](const TAmostra& a) { return QVariant(static_cast<qlonglong>(a.*Member)); },
                [](TAmostra& a, const QVariant& v) { a.*Member = static_cast<T>(v.toLongLong()); }};
    else
        return {column, [](const TAmostra& a) { return QVariant(a.*Member); },
                [](TAmostra& a, const QVariant& v) { a.*Member = v.toDouble(); }};
}

// The stored fields of a sample, in the order of the sample grid (see SampleColumns).
constexpr std::array sampleFields{
    Field<&TAmostra::SeqAmostra>("SeqAmostra"),
    Field<&TAmostra::Estagio>("Estagio"),
    Field<&TAmostra::TempoTotal>("TempoTotal"),
    Field<&TAmostra::Carga>("Carga"),
    Field<&TAmostra::CargaKgfm>("CargaKgfm"),
    Field<&TAmostra::Inclinacao>("Inclinacao"),
    Field<&TAmostra::DistanciaPerAmostra>("DistanciaPerAmostra"),
    Field<&TAmostra::DistanciaPerEsteira>("DistanciaPerEsteira"),
    Field<&TAmostra::Velocidade>("Velocidade"),
    Field<&TAmostra::TempoKm>("TempoKm"),
    Field<&TAmostra::VE>("VE"),
    Field<&TAmostra::DifVE>("DifVE"),
    Field<&TAmostra::VEMed>("VEMed"),
    Field<&TAmostra::VE4>("VE4"),
    Field<&TAmostra::DifVE4>("DifVE4"),
    Field<&TAmostra::FC>("FC"),
    Field<&TAmostra::DifFC>("DifFC"),
    Field<&TAmostra::PFCMaxima>("PFCMaxima"),
    Field<&TAmostra::VO2RelCarga>("VO2RelCarga"),
    Field<&TAmostra::PVO2FC>("PVO2FC"),
    Field<&TAmostra::VO2RelFC>("VO2RelFC"),
    Field<&TAmostra::VO2Absoluto>("VO2Absoluto"),
    Field<&TAmostra::GastoEnergetico>("GastoEnergetico"),
    Field<&TAmostra::VO2MassaMagra>("VO2MassaMagra"),
    Field<&TAmostra::VEVO2>("VEVO2"),
    Field<&TAmostra::VE4VO2>("VE4VO2"),
    Field<&TAmostra::R>("R"),
    Field<&TAmostra::MET>("MET"),
    Field<&TAmostra::PGlicogenio>("PGlicogenio"),
    Field<&TAmostra::PGordura>("PGordura"),
    Field<&TAmostra::PFCReservaTeste>("PFCReservaTeste"),
    Field<&TAmostra::PFCMaxIdade>("PFCMaxIdade"),
    Field<&TAmostra::PFCReservaIdade>("PFCReservaIdade"),
    Field<&TAmostra::PFCLimiar1>("PFCLimiar1"),
    Field<&TAmostra::PFCLimiar>("PFCLimiar"),
};

// Returned by both readers when the stored rows hold more samples than MaxAmostras.
const QString overlapLimit =
    QStringLiteral("Limite de sobreposição atingido!\rSelecione menos avaliações e tente novamente");

// Where each stored field of a sample is among the values of a stored row; -1 for a column that a
// database of an older version lacks (its field stays 0).
using SampleColumnIndexes = std::array<int, sampleFields.size()>;

// indexOf gives -1 for an absent column, so the same code serves a QSqlRecord and a FieldDef list.
template <typename IndexOf> SampleColumnIndexes IndexesOfSampleColumns(const IndexOf& indexOf)
{
    SampleColumnIndexes columns{};
    for (std::size_t i = 0; i < sampleFields.size(); ++i)
        columns[i] = indexOf(sampleFields[i].column);
    return columns;
}

// Sample NumAmostras + 1 of dados from one stored row (valueAt gives the row's value at an index);
// nullptr when the record is full.
template <typename ValueAt>
TAmostra* AppendSample(TDados& dados, const SampleColumnIndexes& columns, const ValueAt& valueAt)
{
    // Samples live from Amostras[1]: NumAmostras is incremented before indexing, so the first row
    // goes from 0 to slot 1. At MaxAmostras the row is refused and the samples already loaded stay
    // in place.
    if (dados.NumAmostras == MaxAmostras)
        return nullptr;
    // Fields whose index is -1 are not set, so they keep whatever the caller's ClearDados left in
    // them.
    TAmostra& amostra = dados.Amostras[++dados.NumAmostras];
    for (std::size_t i = 0; i < sampleFields.size(); ++i)
        if (columns[i] >= 0)
            sampleFields[i].set(amostra, valueAt(columns[i]));
    return &amostra;
}

// Placeholders named after the columns: Qt binds a ready-made name about twice as fast as a
// position (it formats a name for every positional bind), and binding is most of the cost.
QStringList SamplePlaceholders()
{
    // ":Avaliacao" comes first, so placeholders[0] is the evaluation number and placeholders[i +
    // 1] belongs to sampleFields[i]; SampleWriter::write relies on this.
    QStringList names{QStringLiteral(":Avaliacao")};
    for (const QString& column : SampleColumns())
        names.append(u':' + column);
    return names;
}

QString SampleInsertStatement(const QStringList& placeholders)
{
    // The column list is the placeholder list with the colon stripped (":VE" becomes "VE"), so the
    // two lists cannot disagree in order or length.
    QStringList columns;
    for (const QString& placeholder : placeholders)
        columns.append(placeholder.mid(1));
    return QStringLiteral("INSERT INTO AVALIACOESDADOS (%1) VALUES (%2)")
        .arg(columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
}

// Each pair is one AVALIACOES column and its value. Data goes through DateToSql, and Sexo is
// wrapped in a QString before binding.
QList<std::pair<QString, QVariant>> EvaluationColumns(const TDados& d, const EvaluationRowExtras& x)
{
    return {
        {QStringLiteral("Avaliacao"), d.Avaliacao},
        {QStringLiteral("Avaliado"), d.Avaliado},
        {QStringLiteral("Grupo"), d.Grupo},
        {QStringLiteral("Protocolo"), x.Protocolo},
        {QStringLiteral("Individuo"), d.Individuo},
        {QStringLiteral("TipoTeste"), x.TipoTeste},
        {QStringLiteral("TipoErgometro"), x.TipoErgometro},
        {QStringLiteral("AquisicaoFC"), x.AquisicaoFC},
        {QStringLiteral("Data"), DateToSql(d.Data)},
        {QStringLiteral("Idade"), d.Idade},
        {QStringLiteral("Sexo"), QString(d.Sexo)},
        {QStringLiteral("Peso"), d.Peso},
        {QStringLiteral("FCRepouso"), d.FCRepouso},
        {QStringLiteral("Gordura"), d.Gordura},
        {QStringLiteral("Avaliador"), d.Avaliador},
        {QStringLiteral("Observacao"), x.Observacao},
        {QStringLiteral("CargaMaxAtingida"), d.CargaMaxAtingida},
        {QStringLiteral("CargaMaxAmostra"), d.CargaMaxAmostra},
        {QStringLiteral("CargaMaxTempoMin"), x.CargaMaxTempoMin},
        {QStringLiteral("CargaMaxTempoSeg"), x.CargaMaxTempoSeg},
        {QStringLiteral("FCLimiar"), d.FCLimiar},
        {QStringLiteral("FCLimiarAmostra"), d.FCLimiarAmostra},
        {QStringLiteral("FCMaxPrevistaCiclo"), d.FCMaxPrevistaCiclo},
        {QStringLiteral("FCMaxPrevistaEsteira"), d.FCMaxPrevistaEsteira},
        {QStringLiteral("FCMaximaIdade"), x.FCMaximaIdade},
        {QStringLiteral("FCMaxAtingida"), d.FCMaxAtingida},
        {QStringLiteral("FCMaxAmostra"), d.FCMaxAmostra},
        {QStringLiteral("FatorFCReservaEsteira"), d.FatorFCReservaEsteira},
        {QStringLiteral("FatorFCReservaCiclo"), d.FatorFCReservaCiclo},
        {QStringLiteral("FatorFCReservaTeste"), d.FatorFCReservaTeste},
        {QStringLiteral("FatorReservaLV2"), d.FatorReservaLV2},
        {QStringLiteral("AmostrasEstagio"), d.AmostrasEstagio},
        {QStringLiteral("CargaAmostra"), d.CargaAmostra},
        {QStringLiteral("MediaDifFC3m"), d.MediaDifFC3m},
        {QStringLiteral("AmostrasAcrescidas"), d.AmostrasAcrescidas},
        {QStringLiteral("TotalAmostrasProjetadas"), d.TotalAmostrasProjetadas},
        {QStringLiteral("EstagiosAcrescidos"), d.EstagiosAcrescidos},
        {QStringLiteral("CargaAcrescida"), d.CargaAcrescida},
        {QStringLiteral("CargaMaxProjetada"), d.CargaMaxProjetada},
        {QStringLiteral("CargaKgfmMaxProjetada"), d.CargaKgfmMaxProjetada},
        {QStringLiteral("TempoAcrescidoSeg"), d.TempoAcrescidoSeg},
        {QStringLiteral("TempoTotalProjetadoMin"), d.TempoTotalProjetadoMin},
        {QStringLiteral("TempoTotalProjetadoSeg"), d.TempoTotalProjetadoSeg},
        {QStringLiteral("VO2Maximo"), d.VO2Maximo},
        {QStringLiteral("UnidCarga"), x.UnidCarga},
        {QStringLiteral("FCLimiar1"), d.FCLimiar1},
        {QStringLiteral("FCLimiar1Amostra"), d.FCLimiar1Amostra},
    };
}

Outcome InsertEvaluationRow(const QSqlDatabase& db, const TDados& dados, const EvaluationRowExtras& extras)
{
    QStringList columns;
    QVariantList values;
    // Columns and values are collected side by side from one list, so the i-th value always
    // belongs to the i-th column.
    for (const auto& [column, value] : EvaluationColumns(dados, extras)) {
        columns.append(column);
        values.append(value);
    }
    return Run(db, InsertStatement(QStringLiteral("AVALIACOES"), columns), values);
}

// Append's check: if any AVALIACOES row already has this number, it fails with "A Avaliação N já
// existe". A query that fails to run returns its own failure.
Outcome RequireUnused(const QSqlDatabase& db, int avaliacao)
{
    QSqlQuery query(db);
    if (Outcome ran = Run(query, QStringLiteral("SELECT 1 FROM AVALIACOES WHERE Avaliacao = ?"), {avaliacao});
        !ran)
        return ran;
    if (query.next())
        return Outcome::failure(QStringLiteral("A Avaliação %1 já existe").arg(avaliacao));
    return Outcome::success();
}

} // namespace

QStringList SampleColumns()
{
    QStringList columns;
    for (const SampleField& field : sampleFields)
        columns.append(QLatin1String(field.column));
    return columns;
}

QString SamplesSelectStatement()
{
    return QStringLiteral("SELECT * FROM AVALIACOESDADOS WHERE Avaliacao = ? ORDER BY rowid");
}

// The placeholder names are built once per writer; prepare() must be called before the first
// write().
SampleWriter::SampleWriter(const QSqlDatabase& db) : m_query(db), m_placeholders(SamplePlaceholders()) {}

Outcome SampleWriter::prepare()
{
    return Prepare(m_query, SampleInsertStatement(m_placeholders));
}

Outcome SampleWriter::write(qint32 avaliacao, const TAmostra& amostra)
{
    // Every placeholder is bound again by name for each sample, overwriting the previous sample's
    // values while the prepared statement is reused.
    m_query.bindValue(m_placeholders[0], avaliacao);
    for (std::size_t i = 0; i < sampleFields.size(); ++i)
        m_query.bindValue(m_placeholders[static_cast<qsizetype>(i) + 1], sampleFields[i].get(amostra));
    return Run(m_query);
}

Outcome WriteEvaluationRows(const QSqlDatabase& db, const TDados& dados, const EvaluationRowExtras& extras,
                            EvaluationWrite mode, const std::function<void(int)>& onSample)
{
    // A sample count outside 0..MaxAmostras is rejected before anything is written; a count of 0
    // writes only the AVALIACOES row.
    if (dados.NumAmostras < 0 || dados.NumAmostras > MaxAmostras)
        return Outcome::failure(QStringLiteral("Número de amostras inválido: %1").arg(dados.NumAmostras));
    // Replace deletes the evaluation's stored rows first; Append only checks that its number is
    // free.
    const Outcome cleared = mode == EvaluationWrite::Replace ? DeleteEvaluationRows(db, dados.Avaliacao)
                                                             : RequireUnused(db, dados.Avaliacao);
    if (!cleared)
        return cleared;
    if (Outcome row = InsertEvaluationRow(db, dados, extras); !row)
        return row;
    SampleWriter writer(db);
    if (Outcome prepared = writer.prepare(); !prepared)
        return prepared;
    // Samples are written in order 1..NumAmostras, and onSample is told k after sample k is
    // stored. The first failure stops the loop and returns its error; undoing the rows already
    // written is left to the caller's transaction.
    for (int k = 1; k <= dados.NumAmostras; ++k) {
        if (Outcome written = writer.write(dados.Avaliacao, dados.Amostras[k]); !written)
            return written;
        if (onSample)
            onSample(k);
    }
    return Outcome::success();
}

Outcome DeleteEvaluationRows(const QSqlDatabase& db, int avaliacao)
{
    // The samples are deleted before the evaluation row, and both deletes match on the evaluation
    // number.
    if (Outcome samples =
            Run(db, QStringLiteral("DELETE FROM AVALIACOESDADOS WHERE Avaliacao = ?"), {avaliacao});
        !samples)
        return samples;
    return Run(db, QStringLiteral("DELETE FROM AVALIACOES WHERE Avaliacao = ?"), {avaliacao});
}

Outcome ReadSamples(const QSqlDatabase& db, int avaliacao, TDados& dados)
{
    // Clears slots -1 to MaxAmostras and restarts the count, so no samples from an earlier
    // evaluation survive.
    ClearDados(dados, ClearSamples, -1, MaxAmostras);
    dados.NumAmostras = 0;

    // VO2Maximo is read first because every sample's pVO2CARGA depends on it; a missing row leaves
    // it 0, which turns every pVO2CARGA into 0.
    double vo2Maximo = 0;
    if (Outcome read = StoredVO2Maximo(db, avaliacao, vo2Maximo); !read)
        return read;

    QSqlQuery query(db);
    // Rows are read once, in order, so the query does not need to scroll back.
    query.setForwardOnly(true);
    if (Outcome ran = Run(query, SamplesSelectStatement(), {avaliacao}); !ran)
        return ran;
    // Column positions are looked up by name once, so the table's column order does not matter. A
    // column missing from an older database leaves its field at 0.
    const QSqlRecord record = query.record();
    const SampleColumnIndexes columns =
        IndexesOfSampleColumns([&](const char* column) { return record.indexOf(QLatin1String(column)); });
    while (query.next()) {
        TAmostra* amostra = AppendSample(dados, columns, [&](int column) { return query.value(column); });
        if (!amostra)
            return Outcome::failure(overlapLimit);
        // Capped at 100 by ShownPVO2Carga; when there is no result (VO2Maximo not above 0) the
        // field is set to 0.
        amostra->pVO2CARGA = ShownPVO2Carga(amostra->VO2RelCarga, vo2Maximo).value_or(0);
    }
    return Outcome::success();
}

Outcome SamplesFromRows(const QList<FieldDef>& fields, const QList<QVariantList>& rows, TDados& dados)
{
    ClearDados(dados, ClearSamples, -1, MaxAmostras);
    dados.NumAmostras = 0;

    // A linear search by name over the given field definitions; -1 when no field has that name.
    const auto indexOf = [&](QLatin1String name) {
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i].name == name)
                return static_cast<int>(i);
        return -1;
    };
    const SampleColumnIndexes columns =
        IndexesOfSampleColumns([&](const char* column) { return indexOf(QLatin1String(column)); });
    // The model's pVO2CARGA is copied as is instead of being worked out again, so it matches what
    // the grid showed.
    const int pVO2Carga = indexOf(QLatin1String("pVO2CARGA"));
    for (const QVariantList& row : rows) {
        TAmostra* amostra =
            AppendSample(dados, columns, [&](int column) -> const QVariant& { return row[column]; });
        if (!amostra)
            return Outcome::failure(overlapLimit);
        // Null where the grid shows nothing.
        amostra->pVO2CARGA = pVO2Carga >= 0 ? row[pVO2Carga].toDouble() : 0;
    }
    return Outcome::success();
}

Outcome StoredVO2Maximo(const QSqlDatabase& db, int avaliacao, double& vo2Maximo)
{
    QSqlQuery query(db);
    const Outcome ran =
        Run(query, QStringLiteral("SELECT VO2Maximo FROM AVALIACOES WHERE Avaliacao = ?"), {avaliacao});
    // Set to 0 when the query fails or finds no row. Only a failure to run is reported, so a
    // missing row still counts as success.
    vo2Maximo = ran && query.next() ? query.value(0).toDouble() : 0;
    return ran;
}

std::optional<double> ShownPVO2Carga(double vo2RelCarga, double vo2Maximo)
{
    // Written as !(x > 0) so that 0, negative values and NaN all give no result.
    if (!(vo2Maximo > 0))
        return std::nullopt;
    // For example, a ratio that works out to 112 is shown as 100.
    return std::min(PVO2Carga(vo2RelCarga, vo2Maximo), 100.0);
}
