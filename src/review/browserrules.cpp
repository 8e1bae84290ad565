/*
 * Describes the sample columns of the review browser by position: their two-line titles, whether
 * each one shows for a cycle or a treadmill, and the graph code of each. It also turns a criterion
 * dialog's result into a Criteria entry, stored as the operator's index digit followed by the
 * uppercased operand, and reads such an entry back for display.
 */
#include "review/browserrules.h"

#include "store/criteria.h"

#include <array>

namespace {

// The two title lines of a column; an empty second line means a one-line title.
struct TitleRow
{
    const char* first;
    const char* second;
};

// clang-format off
constexpr std::array<TitleRow, SampleColumnCount> titles{{
    {"Seq.", ""},
    {"Estágio", ""},
    {"Tempo", "(min)"},
    {"Carga", ""}, // the unit follows the ergometer
    {"Carga", "(kgfm)"},
    {"Inclinação", "(%)"},
    {"Dist. Percorrida", "na Amostra (m)"},
    {"Dist. Percorrida", "na Esteira (m)"},
    {"Velocidade", "(m/s)"},
    {"Tempo no Km", "(min)"},
    {"VE", "(l/min)"},
    {"Dif. VE", "(l/min)"},
    {"VE Média Min.", ""},
    {"VE4", ""},
    {"Dif. VE4", ""},
    {" FC", "(bpm)"},
    {"Dif. FC", "(bpm)"},
    {"% FC Máxima", "do Teste (%)"},
    {"VO2 Rel. Carga", "(ml.kg.min-1)"},
    {"% VO2", "pela FC (%)"},
    {"VO2 Rel. % de FC", "(ml.kg.min-1)"},
    {"VO2 Absoluto", "(l.min-1)"},
    {"Gasto Energético", "(kcal)"},
    {"VO2 da Massa Magra", "(ml.kgmm.min-1)"},
    {"VE/VO2", ""},
    {"VE4/VO2", ""},
    {"R", ""},
    {"MET", ""},
    {"% Glicogênio", "(%)"},
    {"% Gordura", "(%)"},
    {"%  FC Reserva", "Teste (%)"},
    {"% FC Máxima", "Idade (%)"},
    {"% FC Reserva", "Idade (%)"},
    {"% FC Limiar1", "(%)"},
    {"% FC Limiar2", "(%)"},
}};
// clang-format on

constexpr int CargaKgfmPosition = 4;
// Positions 5 to 9, from incline to time per km, are treadmill columns.
constexpr int FirstTreadmillPosition = 5;
constexpr int LastTreadmillPosition = 9;

// The operand as the list keeps it: upper case without surrounding blanks.
QString CriterionOperand(const QString& value)
{
    return value.trimmed().toUpper();
}

} // namespace

SampleTitle SampleColumnTitle(int position, bool cycleErgometer)
{
    // An out-of-range position gives both lines empty.
    if (position < 0 || position >= SampleColumnCount)
        return {};
    const TitleRow& row = titles[static_cast<std::size_t>(position)];
    SampleTitle title{QString::fromUtf8(row.first), QString::fromUtf8(row.second)};
    // Position 3 is the load, whose unit depends on the ergometer.
    if (position == 3)
        title.second = cycleErgometer ? QStringLiteral("(W)") : QStringLiteral("(Km/h)");
    return title;
}

bool SampleColumnShown(int position, bool cycleErgometer)
{
    // Position 0, the sequence, is never shown; position 4, the load in kgfm, is shown only on a
    // cycle.
    if (position <= 0 || position >= SampleColumnCount)
        return false;
    if (position == CargaKgfmPosition)
        return cycleErgometer;
    if (position >= FirstTreadmillPosition && position <= LastTreadmillPosition)
        return !cycleErgometer;
    return true;
}

int GraphCodeOfColumn(int position)
{
    // Positions 3 to 33 map to codes 1 to 31 (position 3 gives 1, position 33 gives 31); any other
    // position, 34 included, gives 0.
    return position >= 3 && position <= 33 ? position - 2 : 0;
}

const QStringList& CriterionOperators()
{
    static const QStringList operators{QStringLiteral("Igual a"), QStringLiteral("Inicia com"),
                                       QStringLiteral("Contem"), QStringLiteral("Maior ou Igual que"),
                                       QStringLiteral("Menor ou Igual que")};
    return operators;
}

void ApplyCriterion(Criteria& criteria, const QString& name, int operatorIndex, const QString& value,
                    CriterionClose close)
{
    const QString operand = CriterionOperand(value);
    // An empty operand removes the criterion, whatever way the dialog closed.
    if (operand.isEmpty()) {
        criteria.remove(name);
        return;
    }
    switch (close) {
    case CriterionClose::Confirmed:
        // An out-of-range operator leaves the criteria as they were; otherwise the index is
        // written as one digit before the operand, so index 1 with " silva " gives "1SILVA".
        if (operatorIndex >= 0 && operatorIndex < CriterionOperators().size())
            criteria.set(name, QString::number(operatorIndex) + operand);
        break;
    case CriterionClose::Removed:
        criteria.remove(name);
        break;
    case CriterionClose::Cancelled:
        break;
    }
}

QString CriterionValueError(const FieldDef& field, int operatorIndex, const QString& value)
{
    const QString operand = CriterionOperand(value);
    const OperandKind kind = CriterionOperandKind(field, operatorIndex);
    // An empty operand, or one that reads as the required operand kind, is no error.
    if (operand.isEmpty() || OperandReads(kind, operand))
        return {};
    if (kind == OperandKind::Date)
        return QStringLiteral("O valor informado para %1 não é uma data válida!\r"
                              "Informe o dia no formato dd/mm/aaaa (por exemplo 14/03/2024).")
            .arg(field.caption());
    return QStringLiteral("O valor informado para %1 não é um número válido!\r"
                          "Use a vírgula como separador decimal (por exemplo 63,5).")
        .arg(field.caption());
}

CriterionShown ShownCriterion(const Criteria& criteria, const QString& name)
{
    const QString entry = criteria.value(name);
    if (entry.isEmpty())
        return {};
    // The first character is the operator's digit: "2ABC" shows operator 2 with operand "ABC"; a
    // character outside the list's range shows operator 0 but is still dropped from the operand.
    const int digit = entry.front().unicode() - u'0';
    const bool known = digit >= 0 && digit < CriterionOperators().size();
    return {known ? digit : 0, entry.mid(1)};
}

QString DeleteQuestion(int avaliacao)
{
    return QStringLiteral("Deseja realmente Excluir a Avaliação ") + QString::number(avaliacao) + u'?';
}
