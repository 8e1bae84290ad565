/*
 * Describes every table and column as constant arrays, and builds SQL text from those arrays. Each
 * entry's fields are name, kind, label, format and hidden, in that order, so an entry with a
 * format but no label passes "" for the label. The tables array is indexed by the Table value, so
 * its entries must stay in enum order. CreateTableStatement and AddColumnStatement both declare
 * columns through ColumnDeclaration, so a column added to an old database gets the same type as in
 * a new one.
 */
#include "store/schema.h"

#include <array>

namespace {

using K = ColumnKind;

// Array order is the column order of CREATE TABLE, and keyColumns counts the leading entries, so
// the key column must stay first.
constexpr ColumnDef avaliados[] = {
    {"Avaliado", K::Integer},
    {"Nome", K::Text},
    {"Apelido", K::Text},
    {"Nascimento", K::Date},
    {"Sexo", K::Text},
    {"Altura", K::Real},
    {"Modalidade", K::Text},
    {"Posicao", K::Text, "Posição"},
    {"Observacao", K::Text, "Observação"},
};

constexpr ColumnDef grupos[] = {
    {"Grupo", K::Integer},
    {"Nome", K::Text},
    {"Temporada", K::Text},
    {"Observacao", K::Text, "Observação"},
};

// The hidden RPM column is declared in the table like any other column; hidden only marks it for
// the grids.
constexpr ColumnDef protocolos[] = {
    {"Protocolo", K::Integer, "", "###0"},
    {"Nome", K::Text},
    {"TipoErgometro", K::Text, "Ergômetro"},
    {"NumEstagios", K::Integer, "Núm. Estágios", "#0"},
    {"TipoEstagio", K::Text, "Tipo Estágio"},
    {"UnidCarga", K::Text, "Unid. Carga"},
    {"DuracaoTotal", K::Integer, "Duração Total", "##0"},
    {"RPM", K::Integer, "", "", true},
};

// With keyColumns 2, Protocolo and Estagio together form the key, matching the rows that
// WriteProtocolo deletes and reinserts per protocol.
constexpr ColumnDef protocolosEstagios[] = {
    {"Protocolo", K::Integer, "", "###0"},
    {"Estagio", K::Integer, "Estágio", "##0"},
    {"Duracao", K::Integer, "Duração", "##0"},
    {"DuracaoFim", K::Integer},
    {"Carga", K::Real, "", "##0.00"},
    {"CargaKgfm", K::Real, "", "##0.00"},
    {"CargaIncr", K::Real, "", "##0.00"},
    {"RPM", K::Integer, "", "##0"},
    {"Inclinacao", K::Real, "", "##0.00"},
    {"InclinacaoIncr", K::Real, "", "##0.00"},
    {"RecEstagio", K::Integer, "", "", true},
    {"RecDuracao", K::Integer, "", "", true},
    {"RecDuracaoFim", K::Integer, "", "", true},
    {"RecCarga", K::Real, "", "", true},
    {"RecCargaKgfm", K::Real, "", "", true},
    {"RecCargaIncr", K::Real, "", "", true},
    {"RecInclinacao", K::Real, "", "", true},
    {"RecInclinacaoIncr", K::Real, "", "", true},
    {"RecRPM", K::Integer, "", "", true},
};

// AddColumnStatement finds columns by name, so a column's place in this list matters only for the
// column order of a newly created table.
constexpr ColumnDef avaliacoes[] = {
    {"Avaliacao", K::Integer, "Avaliação", "####0"},
    {"Avaliado", K::Integer},
    {"Grupo", K::Integer},
    {"Protocolo", K::Integer},
    {"Individuo", K::Text, "Indivíduo"},
    {"TipoTeste", K::Text, "Tipo do Teste"},
    {"TipoErgometro", K::Text, "Tipo do Ergômetro"},
    {"AquisicaoFC", K::Text, "Aquisição da FC"},
    {"Data", K::Date, "", "dd/mm/yyyy"},
    {"Idade", K::Integer, "", "##0"},
    {"Sexo", K::Text},
    {"Peso", K::Real, "", "##0.0"},
    {"FCRepouso", K::Integer, "FC Repouso", "#00"},
    {"Gordura", K::Real, "% Gordura", "##0.0"},
    {"Avaliador", K::Text, "", "", true},
    {"Observacao", K::Text, "Observações"},
    {"CargaMaxAtingida", K::Real},
    {"CargaMaxAmostra", K::Integer},
    {"CargaMaxTempoMin", K::Real},
    {"CargaMaxTempoSeg", K::Integer},
    {"FCLimiar", K::Integer, "FC Limiar 2", "#00"},
    {"FCLimiarAmostra", K::Integer},
    {"FCMaxPrevistaCiclo", K::Integer},
    {"FCMaxPrevistaEsteira", K::Integer},
    {"FCMaximaIdade", K::Integer},
    {"FCMaxAtingida", K::Integer},
    {"FCMaxAmostra", K::Integer},
    {"FatorFCReservaEsteira", K::Real},
    {"FatorFCReservaCiclo", K::Real},
    {"FatorFCReservaTeste", K::Real},
    {"FatorReservaLV2", K::Real},
    {"AmostrasEstagio", K::Integer},
    {"CargaAmostra", K::Real},
    {"MediaDifFC3m", K::Real},
    {"AmostrasAcrescidas", K::Integer},
    {"TotalAmostrasProjetadas", K::Integer},
    {"EstagiosAcrescidos", K::Integer},
    {"CargaAcrescida", K::Real},
    {"CargaMaxProjetada", K::Real},
    {"CargaKgfmMaxProjetada", K::Real},
    {"TempoAcrescidoSeg", K::Integer},
    {"TempoTotalProjetadoMin", K::Real},
    {"TempoTotalProjetadoSeg", K::Integer},
    {"VO2Maximo", K::Real, "VO2 Máximo", "###0.0"},
    {"UnidCarga", K::Text, "Unid. da Carga"},
    {"RPM", K::Integer, "", "", true},
    {"FCLimiar1", K::Integer, "FC Limiar 1"},
    {"FCLimiar1Amostra", K::Integer},
};

// The key is Avaliacao plus SeqAmostra. TempoTotal is read and Estagio is written by
// WriteRenumberedStages.
constexpr ColumnDef avaliacoesDados[] = {
    {"Avaliacao", K::Integer},
    {"SeqAmostra", K::Integer, "", "##0"},
    {"Estagio", K::Integer, "", "#00"},
    {"Carga", K::Real, "", "##0.0"},
    {"CargaKgfm", K::Real, "", "##0.0"},
    {"Inclinacao", K::Real, "Inclinação", "##0.00"},
    {"DistanciaPerAmostra", K::Real, "", "##0.00"},
    {"DistanciaPerEsteira", K::Real, "", "##0.00"},
    {"Velocidade", K::Real, "", "##0.00"},
    {"TempoKm", K::Real, "", "##0.00"},
    {"VE", K::Real, "", "##0.0"},
    {"DifVE", K::Real, "", "##0.0"},
    {"VEMed", K::Real, "", "##0.0"},
    {"VE4", K::Real, "", "#0.000"},
    {"DifVE4", K::Real, "", "#0.000"},
    {"FC", K::Integer, "", "#00"},
    {"DifFC", K::Integer, "", "#00"},
    {"PFCMaxima", K::Real, "", "#00.0"},
    {"VO2RelCarga", K::Real, "", "##0.0"},
    {"PVO2FC", K::Real, "", "##0.0"},
    {"VO2RelFC", K::Real, "", "##0.0"},
    {"VO2Absoluto", K::Real, "", "##0.00"},
    {"GastoEnergetico", K::Real, "", "##0.00"},
    {"VO2MassaMagra", K::Real, "", "##0.00"},
    {"VEVO2", K::Real, "", "##0.00"},
    {"VE4VO2", K::Real, "", "##0.00"},
    {"R", K::Real, "", "##0.00"},
    {"MET", K::Real, "", "##0.0"},
    {"PGlicogenio", K::Real, "", "##0.00"},
    {"PGordura", K::Real, "", "##0.00"},
    {"PFCReservaTeste", K::Real, "", "##0.0"},
    {"PFCMaxIdade", K::Real, "", "##0.0"},
    {"PFCReservaIdade", K::Real, "", "##0.0"},
    {"PFCLimiar", K::Real, "", "##0.0"},
    {"TempoTotal", K::Integer},
    {"PFCLimiar1", K::Real, "", "##0.0"},
};

// keyColumns is 0, so CreateTableStatement adds neither PRIMARY KEY nor NOT NULL to any column
// here.
constexpr ColumnDef laboratorio[] = {
    {"Nome", K::Text},         {"AvaliadorPadrao", K::Integer}, {"RelLogo", K::Blob, "", "", true},
    {"RelMargemInf", K::Real}, {"RelRodape", K::Text},
};

constexpr ColumnDef avaliadores[] = {
    {"Avaliador", K::Integer},
    {"Nome", K::Text},
    {"Observacao", K::Text, "Observação"},
};

// The position of each entry must equal its Table value, because TableOf uses the value as the
// index.
const std::array<TableDef, TableCount> tables{{
    {Table::Avaliados, "AVALIADOS", avaliados, 1, "Erro ao abrir tabela Avaliados!"},
    {Table::Grupos, "GRUPOS", grupos, 1, "Erro ao abrir tabela Grupos!"},
    {Table::Protocolos, "PROTOCOLOS", protocolos, 1, "Erro ao abrir tabela Protocolos!"},
    {Table::ProtocolosEstagios, "PROTOCOLOSESTAGIOS", protocolosEstagios, 2,
     "Erro ao abrir tabela Protocolos Estágios!"},
    {Table::Avaliacoes, "AVALIACOES", avaliacoes, 1, "Erro ao abrir tabela Avaliações!"},
    {Table::AvaliacoesDados, "AVALIACOESDADOS", avaliacoesDados, 2, "Erro ao abrir tabela Avaliações Dados!"},
    {Table::Laboratorio, "LABORATORIO", laboratorio, 0, "Erro ao abrir tabela Laboratórios!"},
    {Table::Avaliadores, "AVALIADORES", avaliadores, 1, "Erro ao abrir tabela Avaliadores!"},
}};

// Every kind except Text returns a fixed type; Text leaves the switch and picks a VARCHAR width
// below.
QString DeclaredType(const ColumnDef& column, const TableDef& table)
{
    switch (column.kind) {
    case K::Integer:
        return QStringLiteral("INTEGER");
    case K::Real:
        return QStringLiteral("DOUBLE");
    case K::Date:
        return QStringLiteral("DATETIME");
    case K::Blob:
        return QStringLiteral("BLOB");
    case K::Text:
        break;
    }
    // The evaluation's load unit is the one long text column.
    const bool longText = table.table == Table::Avaliacoes && qstrcmp(column.name, "UnidCarga") == 0;
    return longText ? QStringLiteral("VARCHAR(1020)") : QStringLiteral("VARCHAR(255)");
}

// The column as a table declares it: its name and type.
QString ColumnDeclaration(const ColumnDef& column, const TableDef& table)
{
    // For example, Altura of AVALIADOS becomes "Altura DOUBLE", and UnidCarga of AVALIACOES
    // becomes "UnidCarga VARCHAR(1020)".
    return QLatin1String(column.name) + u' ' + DeclaredType(column, table);
}

} // namespace

const TableDef& TableOf(Table table)
{
    // Valid only while the entries of tables follow the enum order.
    return tables[static_cast<std::size_t>(table)];
}

std::span<const TableDef> Tables()
{
    return tables;
}

const ColumnDef* FindColumn(const TableDef& table, const QString& column)
{
    // A case-sensitive match on the exact spelling, unlike MissingColumns; a name differing only
    // in case returns nullptr.
    for (const ColumnDef& c : table.columns)
        if (column == QLatin1String(c.name))
            return &c;
    return nullptr;
}

QStringList MissingColumns(const TableDef& table, const QStringList& present)
{
    QStringList missing;
    // A name present in any letter case counts as present, so only truly absent columns are
    // reported, each in schema spelling.
    for (const ColumnDef& column : table.columns)
        if (!present.contains(QLatin1String(column.name), Qt::CaseInsensitive))
            missing.append(QLatin1String(column.name));
    return missing;
}

// For example, PROTOCOLOSESTAGIOS gives "CREATE TABLE PROTOCOLOSESTAGIOS (Protocolo INTEGER NOT
// NULL, Estagio INTEGER NOT NULL, Duracao INTEGER, ..., PRIMARY KEY (Protocolo, Estagio))".
// AVALIADOS gives "Avaliado INTEGER PRIMARY KEY, Nome VARCHAR(255), ...".
QString CreateTableStatement(const TableDef& table)
{
    QStringList parts;
    for (int i = 0; i < static_cast<int>(table.columns.size()); ++i) {
        const ColumnDef& column = table.columns[static_cast<std::size_t>(i)];
        QString part = ColumnDeclaration(column, table);
        // A single integer key is SQLite's row id, so lookups by key need no extra index.
        if (table.keyColumns == 1 && i == 0)
            part += QStringLiteral(" PRIMARY KEY");
        else if (i < table.keyColumns)
            part += QStringLiteral(" NOT NULL");
        parts.append(part);
    }
    // A key of two or more columns cannot be declared on one column, so it is added as a separate
    // table constraint after the columns.
    if (table.keyColumns > 1) {
        QStringList key;
        for (int i = 0; i < table.keyColumns; ++i)
            key.append(QLatin1String(table.columns[static_cast<std::size_t>(i)].name));
        parts.append(QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", "))));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QLatin1String(table.name), parts.join(QStringLiteral(", ")));
}

QString AddColumnStatement(Table table, const QString& column)
{
    const TableDef& def = TableOf(table);
    const ColumnDef* added = FindColumn(def, column);
    // The column must be named exactly as in the schema.
    Q_ASSERT(added);
    // For example, (Avaliacoes, "FCLimiar1") gives "ALTER TABLE AVALIACOES ADD COLUMN FCLimiar1
    // INTEGER". Only name and type are declared, with no key constraint.
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
        .arg(QLatin1String(def.name), ColumnDeclaration(*added, def));
}
