/*
 * Checks the treadmill settings and a protocol's stages against their ranges, and converts between
 * incline position and percent. Each check returns the first value out of range as a message, or
 * an empty string when all pass. The settings checks run in order because later limits rest on
 * earlier values: the board's top speed on divisions per km/h, and the recovery values on the
 * maximums. TreadmillProtocolProblem runs the settings check first, so the stage limits it uses
 * are already in range.
 */
#include "core/treadmill.h"

#include "core/loadunits.h"

namespace {

QString OutOfRange(const QString& name, double value, double low, double high)
{
    return QStringLiteral("Esteira: %1 %2 fora da faixa permitida (mín. %3, máx. %4).")
        .arg(name, ValorText(value), ValorText(low), ValorText(high));
}

// Inclusive at both ends; a NaN value fails both comparisons and so counts as out of range.
bool Within(double value, double low, double high)
{
    return value >= low && value <= high;
}

} // namespace

QString TreadmillSettingsProblem(const TreadmillSettings& s)
{
    if (!Within(s.divisoesKmh, 1, BoardMaxDivisions))
        return OutOfRange(QStringLiteral("divisões por km/h"), s.divisoesKmh, 1, BoardMaxDivisions);
    // Negated so that NaN fails too; the message shows 0.0001 as the low bound because 0 itself is
    // excluded.
    if (!(s.multiplicadorInclinacao > 0 && s.multiplicadorInclinacao <= 100))
        return OutOfRange(QStringLiteral("multiplicador da inclinação"), s.multiplicadorInclinacao, 0.0001,
                          100);
    if (!(s.multiplicadorVelocidade > 0 && s.multiplicadorVelocidade <= 100))
        return OutOfRange(QStringLiteral("multiplicador da velocidade"), s.multiplicadorVelocidade, 0.0001,
                          100);
    if (!Within(s.zeroInclinacao, -65535, 65535))
        return OutOfRange(QStringLiteral("zero da inclinação"), s.zeroInclinacao, -65535, 65535);
    if (!Within(s.velocidadeMotorInclinacao, 1, MaxInclineMotorSpeed))
        return OutOfRange(QStringLiteral("velocidade do motor de inclinação"), s.velocidadeMotorInclinacao, 1,
                          MaxInclineMotorSpeed);
    if (!Within(s.pausaInclinacao, 0, MaxInclinePauseSeconds))
        return OutOfRange(QStringLiteral("pausa da inclinação (s)"), s.pausaInclinacao, 0,
                          MaxInclinePauseSeconds);
    // The highest speed the board can be told.
    const double boardMaximum = BoardMaxDivisions / s.divisoesKmh;
    // With the default 100 divisions per km/h, 4000 / 100 gives 40 km/h; divisoesKmh was checked
    // to be at least 1, so this never divides by zero.
    if (!Within(s.velocidadeMaxima, 0, boardMaximum))
        return OutOfRange(QStringLiteral("velocidade máxima (km/h)"), s.velocidadeMaxima, 0, boardMaximum);
    if (!Within(s.inclinacaoMaxima, 0, 100))
        return OutOfRange(QStringLiteral("inclinação máxima (%)"), s.inclinacaoMaxima, 0, 100);
    // Checked after velocidadeMaxima, so this bound is itself already in range.
    if (!Within(s.velocidadeRecuperacao, 0, s.velocidadeMaxima))
        return OutOfRange(QStringLiteral("velocidade de recuperação (km/h)"), s.velocidadeRecuperacao, 0,
                          s.velocidadeMaxima);
    if (!Within(s.inclinacaoRecuperacao, 0, s.inclinacaoMaxima))
        return OutOfRange(QStringLiteral("inclinação de recuperação (%)"), s.inclinacaoRecuperacao, 0,
                          s.inclinacaoMaxima);
    return {};
}

QString TreadmillProtocolProblem(const TProtocolo& protocolo, const TreadmillSettings& settings)
{
    const QString problem = TreadmillSettingsProblem(settings);
    if (!problem.isEmpty())
        return problem;
    // What a stage asks of the belt, in the message's words, against the laboratory's limit.
    struct StageLimit
    {
        // A pointer to member picks the stage field, so speed and incline share one loop and one
        // message.
        double TEstagio::*value;
        double maximum;
        const char* asked;   // after the stage's value
        const char* allowed; // after the limit
    };
    const StageLimit limits[] = {{&TEstagio::Carga, settings.velocidadeMaxima, "km/h", "km/h"},
                                 {&TEstagio::Inclinacao, settings.inclinacaoMaxima, "% de inclinação", "%"}};
    // Stages are counted from 1 to NumEstagios; Estagios[0] is not read.
    for (int s = 1; s <= protocolo.NumEstagios; ++s) {
        for (const StageLimit& limit : limits) {
            const double value = protocolo.Estagios[s].*limit.value;
            if (!Within(value, 0, limit.maximum))
                return QStringLiteral(
                           "O estágio %1 do protocolo pede %2 %3; a esteira do laboratório permite de 0 a "
                           "%4 %5.\rA avaliação não pode ser iniciada.")
                    .arg(QString::number(s), ValorText(value), QString::fromUtf8(limit.asked),
                         ValorText(limit.maximum), QString::fromUtf8(limit.allowed));
        }
    }
    return {};
}

double InclinePercent(double position, const TreadmillSettings& settings)
{
    // With the defaults (zero 0, 0.01 % per unit), position 500 gives 5 %; InclinePosition inverts
    // this and needs the nonzero multiplier the settings check requires.
    return (position - settings.zeroInclinacao) * settings.multiplicadorInclinacao;
}

double InclinePosition(double percent, const TreadmillSettings& settings)
{
    return settings.zeroInclinacao + percent / settings.multiplicadorInclinacao;
}
