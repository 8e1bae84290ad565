/*
 * Holds the two constant tables both exports walk. The header fields give each field's labels, the
 * evaluation-list field it reads for the sheet and for the text export, and how its value is
 * written. The sample quantities give each quantity's titles, unit, ergometer and a function
 * reading it from a TAmostra. Callers get the tables as spans in table order, which is the order
 * of the output. UnitOf and OnErgometer fit a quantity to the evaluation's ergometer.
 */
#include "output/exportfields.h"

namespace {

using H = HeaderKind;

// clang-format off
constexpr HeaderField headerFields[] = {
    {"Avaliação", "Avaliação", "Avaliacao", "Avaliacao", H::Whole},
    {"Avaliado", "Avaliado", "NomeAvaliado", "NomeAvaliado", H::Text},
    {"Apelido", "Apelido", "Apelido", "Apelido", H::Text},
    {"Modalidade", "Modalidade", "Modalidade", "Modalidade", H::Text},
    {"Posição", "Posição", "Posicao", "Posicao", H::Text},
    {"Grupo", "Grupo", "NomeGrupo", "NomeGrupo", H::Text},
    {"Temporada", "Temporada", "Temporada", "Temporada", H::Text},
    {"Tipo do Teste", "Tipo do Teste", "TipoTeste", "TipoTeste", H::Text},
    {"Tipo do Ergômetro", "Tipo do Ergômetro", "TipoErgometro", "TipoErgometro", H::Text},
    {"Índice de Calibração", "Índice de Calibração", "Observacao", "Observacao", H::CalibrationIndex},
    {"Aquisição da FC", "Aquisição da FC", "AquisicaoFC", "AquisicaoFC", H::Text},
    {"Data", "Data", "Data", "Data", H::Shown},
    {"Idade", "Idade", "Idade", "Idade", H::Whole},
    {"Sexo", "Sexo", "Sexo", "Sexo", H::Text},
    {"Peso", "Peso (Kg)", "Peso", "Peso", H::Real},
    {"Altura", "Altura (m)", "Altura", "Altura", H::Real},
    {"FC Repouso", "FC Repouso", "FCRepouso", "FCRepouso", H::Whole},
    {"% Gordura", "% Gordura", "Gordura", "Gordura", H::Real},
    {"Indivíduo", "Indivíduo", "Individuo", "Individuo", H::Text},
    {"FC Limiar", "FC Limiar", "FCLimiar", "FCLimiar", H::Whole},
    {"VO2 Máximo", "VO2 Máximo", "VO2Maximo", "VO2Maximo", H::Real},
    // The sheet names the evaluator, the text export gives the stored key.
    {"Avaliador", "Avaliador", "NomeAvaliador", "Avaliador", H::Text},
    {"Observações", "Observações", "Observacao", "Observacao", H::Shown},
};

using E = Ergometer;

// Table order is output order, so moving or inserting an entry shifts everything after it. UnitOf
// also needs the load to stay at index 1. Of the 32 entries, Carga (kgfm) is cycle-only and five,
// Inclinação to Tempo no Km, are treadmill-only. So a cycle evaluation keeps 26 + 1 = 27
// quantities and a treadmill one 26 + 5 = 31. Each value function returns double; TempoTotal, FC
// and DifFC are converted with double(). Only Tempo has time set.
constexpr SampleQuantity sampleQuantities[] = {
    {"Tempo", "Tempo", "(min)", E::Both, true, [](const TAmostra& a) { return double(a.TempoTotal); }},
    {"Carga", "Carga", "", E::Both, false, [](const TAmostra& a) { return a.Carga; }},
    {"Carga", "Carga", "(kgfm)", E::Cycle, false, [](const TAmostra& a) { return a.CargaKgfm; }},
    {"Inclinação", "Inclinação", "(%)", E::Treadmill, false, [](const TAmostra& a) { return a.Inclinacao; }},
    {"Dist. Percorrida na Amostra", "Dist. Percorrida na Amostra", "(m)", E::Treadmill, false, [](const TAmostra& a) { return a.DistanciaPerAmostra; }},
    {"Dist. Percorrida na Esteira", "Dist. Percorrida na Esteira", "(m)", E::Treadmill, false, [](const TAmostra& a) { return a.DistanciaPerEsteira; }},
    {"Velocidade", "Velocidade", "(m/s)", E::Treadmill, false, [](const TAmostra& a) { return a.Velocidade; }},
    {"Tempo no Km", "Tempo no Km", "(min)", E::Treadmill, false, [](const TAmostra& a) { return a.TempoKm; }},
    {"VE", "VE", "(l/min)", E::Both, false, [](const TAmostra& a) { return a.VE; }},
    {"Dif. VE", "Dif. Ve", "(l/min)", E::Both, false, [](const TAmostra& a) { return a.DifVE; }},
    {"VE Média Minuto", "VE Média Minuto", "", E::Both, false, [](const TAmostra& a) { return a.VEMed; }},
    {"VE4", "VE4", "", E::Both, false, [](const TAmostra& a) { return a.VE4; }},
    {"Dif. VE4", "Dif. VE4", "", E::Both, false, [](const TAmostra& a) { return a.DifVE4; }},
    {"FC", "FC", "(bpm)", E::Both, false, [](const TAmostra& a) { return double(a.FC); }},
    {"Dif. FC", "Dif. FC", "(bpm)", E::Both, false, [](const TAmostra& a) { return double(a.DifFC); }},
    {"% FC Máxima do Teste", "% FC Máxima do Teste", "(%)", E::Both, false, [](const TAmostra& a) { return a.PFCMaxima; }},
    {"VO2 Relativo pela Carga", "VO2 Relativo pela Carga", "(ml.kg.min-1)", E::Both, false, [](const TAmostra& a) { return a.VO2RelCarga; }},
    {"% VO2 pela FC", "% VO2 pela FC", "(%)", E::Both, false, [](const TAmostra& a) { return a.PVO2FC; }},
    {"VO2 Relativo pela % FC", "VO2 Relativo pela % FC", "(ml.kg.min-1)", E::Both, false, [](const TAmostra& a) { return a.VO2RelFC; }},
    {"VO2 Absoluto", "VO2 Absoluto", "(l.min-1)", E::Both, false, [](const TAmostra& a) { return a.VO2Absoluto; }},
    {"Gasto Energético", "Gasto Energético", "(kcal)", E::Both, false, [](const TAmostra& a) { return a.GastoEnergetico; }},
    {"VO2 da Massa Magra", "VO2 da Massa Magra", "(ml.kgmm.min-1)", E::Both, false, [](const TAmostra& a) { return a.VO2MassaMagra; }},
    {"VE/VO2", "VE/VO2", "", E::Both, false, [](const TAmostra& a) { return a.VEVO2; }},
    {"VE4/VO2", "VE4/VO2", "", E::Both, false, [](const TAmostra& a) { return a.VE4VO2; }},
    {"R", "R", "", E::Both, false, [](const TAmostra& a) { return a.R; }},
    {"MET", "MET", "", E::Both, false, [](const TAmostra& a) { return a.MET; }},
    {"% Glicogênio", "% Glicogênio", "(%)", E::Both, false, [](const TAmostra& a) { return a.PGlicogenio; }},
    {"% Gordura", "% Gordura", "(%)", E::Both, false, [](const TAmostra& a) { return a.PGordura; }},
    {"% FC Reserva Teste", "% FC Reserva Teste", "(%)", E::Both, false, [](const TAmostra& a) { return a.PFCReservaTeste; }},
    {"% FC Máxima Idade", "% FC Máxima Idade", "(%)", E::Both, false, [](const TAmostra& a) { return a.PFCMaxIdade; }},
    {"% FC Reserva Idade", "% FC Reserva Idade", "(%)", E::Both, false, [](const TAmostra& a) { return a.PFCReservaIdade; }},
    {"% FC Limiar", "% FC Limiar", "(%)", E::Both, false, [](const TAmostra& a) { return a.PFCLimiar; }},
};
// clang-format on

} // namespace

// The span views the namespace's static array, so it stays valid for the whole run and its
// elements keep their addresses.
std::span<const HeaderField> HeaderFields()
{
    return headerFields;
}

std::span<const SampleQuantity> SampleQuantities()
{
    return sampleQuantities;
}

// The load is found by address, not by title. Only a reference into the table, such as one taken
// from SampleQuantities(), matches index 1. A copy of that entry falls through to its empty unit.
QString UnitOf(const SampleQuantity& quantity, bool cycle)
{
    // Entry 1 is the load shared by both ergometers. The cycle-only "Carga" at index 2 keeps its
    // own "(kgfm)".
    if (&quantity == &sampleQuantities[1])
        return cycle ? QStringLiteral("(watts)") : QStringLiteral("(km/h)");
    return QString::fromUtf8(quantity.unit);
}

// Both-ergometer entries always pass. Otherwise an entry passes only when its being Cycle equals
// `cycle`. For example, Inclinação (Treadmill) with cycle = true gives false == true, so false.
// The same entry with cycle = false gives true.
bool OnErgometer(const SampleQuantity& quantity, bool cycle)
{
    return quantity.ergometer == Ergometer::Both || (quantity.ergometer == Ergometer::Cycle) == cycle;
}
