#include "core/treadmill.h"

#include "core/loadunits.h"

namespace {

QString OutOfRange(const QString& name, double value, double low, double high)
{
    return QStringLiteral("Esteira: %1 %2 fora da faixa permitida (mín. %3, máx. %4).")
        .arg(name, ValorText(value), ValorText(low), ValorText(high));
}

bool Within(double value, double low, double high)
{
    return value >= low && value <= high;
}

} // namespace

QString TreadmillSettingsProblem(const TreadmillSettings& s)
{
    if (!Within(s.divisoesKmh, 1, BoardMaxDivisions))
        return OutOfRange(QStringLiteral("divisões por km/h"), s.divisoesKmh, 1, BoardMaxDivisions);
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
    if (!Within(s.velocidadeMaxima, 0, boardMaximum))
        return OutOfRange(QStringLiteral("velocidade máxima (km/h)"), s.velocidadeMaxima, 0, boardMaximum);
    if (!Within(s.inclinacaoMaxima, 0, 100))
        return OutOfRange(QStringLiteral("inclinação máxima (%)"), s.inclinacaoMaxima, 0, 100);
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
    for (int s = 1; s <= protocolo.NumEstagios; ++s) {
        const TEstagio& estagio = protocolo.Estagios[s];
        if (!Within(estagio.Carga, 0, settings.velocidadeMaxima))
            return QStringLiteral(
                       "O estágio %1 do protocolo pede %2 km/h; a esteira do laboratório permite de 0 a "
                       "%3 km/h.\rA avaliação não pode ser iniciada.")
                .arg(s)
                .arg(ValorText(estagio.Carga), ValorText(settings.velocidadeMaxima));
        if (!Within(estagio.Inclinacao, 0, settings.inclinacaoMaxima))
            return QStringLiteral(
                       "O estágio %1 do protocolo pede %2 % de inclinação; a esteira do laboratório "
                       "permite de 0 a %3 %.\rA avaliação não pode ser iniciada.")
                .arg(s)
                .arg(ValorText(estagio.Inclinacao), ValorText(settings.inclinacaoMaxima));
    }
    return {};
}

double InclinePercent(double position, const TreadmillSettings& settings)
{
    return (position - settings.zeroInclinacao) * settings.multiplicadorInclinacao;
}

double InclinePosition(double percent, const TreadmillSettings& settings)
{
    return settings.zeroInclinacao + percent / settings.multiplicadorInclinacao;
}
