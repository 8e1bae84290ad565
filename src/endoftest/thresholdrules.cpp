/*
 * Pure rules behind the threshold dialog, with no state of their own. They build the proposed
 * threshold texts, convert between graph x and sample number in both directions, move the pointer
 * by key, read the heart rate at a sample, check the two threshold boxes on confirm, and clear
 * thresholds whose sample was cut away. SampleUnderPointer and GraphXOfSample read the same scale
 * (series 1 pixels per unit and geometry.left), so each undoes the other up to rounding.
 */
#include "endoftest/thresholdrules.h"

#include "core/format.h"
#include "core/formulas.h"
#include "core/rounding.h"
#include "graphs/grafico.h"

#include <algorithm>
#include <cmath>
#include <qnamespace.h>

namespace {

const QString heartRateZero = QStringLiteral("Frequência Cardíaca não pode ser 0!");
const QString limiar1Undefined =
    QStringLiteral("FC Limiar1 não definida!\rUtilize o gráfico ou a tabela abaixo para definí-la");
const QString limiar1Invalid =
    QStringLiteral("FC Limiar1 inválida. Valor deve ser maior que 0 e menor ou igual a 97% da FC Limiar2! ");
const QString limiar2Undefined =
    QStringLiteral("FC Limiar2 não definida!\rUtilize o gráfico ou a tabela abaixo para definí-la");
const QString limiar2Invalid = QStringLiteral("FC Limiar2 inválida!");

// A box that holds only spaces counts as undefined, not as invalid.
bool IsEmpty(const QString& text)
{
    return Trim(text).isEmpty();
}

} // namespace

QString ProposedLimiar1Text(int fcMaxAtingida)
{
    return Format("%3d", ProposedFCLimiar1(fcMaxAtingida));
}

QString ProposedLimiar2Text(int fcMaxAtingida)
{
    return Format("%3d", ProposedFCLimiar2(fcMaxAtingida));
}

int SampleUnderPointer(int x, const TGrafico& graph, int samplingPeriod)
{
    const double pixelsPerSecond = graph.horizontal.series[1].pixelsPerUnit;
    // Written as !(x > 0), this test also rejects a NaN scale; a zero scale means nothing has been
    // drawn yet.
    if (!(pixelsPerSecond > 0) || samplingPeriod <= 0)
        return 0;
    // Worked example: left 40, x 100 and 2 pixels per second give 30 s; with a period of 10 s that
    // is sample 3.
    const double seconds = (x - graph.geometry.left) / pixelsPerSecond;
    const double sample = seconds / samplingPeriod;
    // Zero, negative or NaN means the pointer is at or left of the plot's left edge.
    if (!(sample > 0))
        return 0;
    // Far right of any real sample: beyond the record, so nothing is read there.
    if (sample > MaxAmostras + 1)
        return MaxAmostras + 1;
    return RoundHalfEven(sample);
}

int GraphXOfSample(int n, const TGrafico& graph, int samplingPeriod)
{
    const double pixelsPerSecond = graph.horizontal.series[1].pixelsPerUnit;
    if (!(pixelsPerSecond > 0))
        return -1;
    // Worked example: n 3, period 10 s, 2 pixels per second and left 40 give x = 40 + 3·10·2 =
    // 100.
    return int(std::lround(graph.geometry.left + double(n) * samplingPeriod * pixelsPerSecond));
}

std::optional<int> PointerAfterKey(int key, int current, int count, int samplingPeriod)
{
    if (count <= 0)
        return std::nullopt;
    // A minute in samples is 60 / T, at least 1, so a period above 60 s still moves one sample; T
    // 10 gives 6.
    const int minute = samplingPeriod > 0 ? std::max(60 / samplingPeriod, 1) : 1;
    int next = 0;
    switch (key) {
    case Qt::Key_Left:
        // From current 0, Left gives −1, and the clamp below turns it into sample 1.
        next = current - 1;
        break;
    case Qt::Key_Right:
        next = current + 1;
        break;
    case Qt::Key_PageUp:
        next = current - minute;
        break;
    case Qt::Key_PageDown:
        next = current + minute;
        break;
    case Qt::Key_Home:
        next = 1;
        break;
    case Qt::Key_End:
        next = count;
        break;
    default:
        return std::nullopt;
    }
    // Worked example: count 20, current 18, PageDown with T 10 gives 24, clamped to 20.
    return std::clamp(next, 1, count);
}

int PointedHeartRate(const TDados& dados, int n)
{
    // Numbers from 0 to MaxAmostras are read from the record; anything outside gives 0.
    return n >= 0 && n <= MaxAmostras ? dados.Amostras[n].FC : 0;
}

int ThresholdValue(const QString& text)
{
    return ParseInteger(text).value_or(0);
}

ThresholdCheck CheckThresholds(const QString& limiar1Text, const QString& limiar2Text, bool anyHeartRateZero)
{
    ThresholdCheck check;
    // The heart-rate message always comes first.
    if (anyHeartRateZero)
        check.errors.append(heartRateZero);

    const std::optional<int> limiar1 = ParseInteger(limiar1Text);
    const std::optional<int> limiar2 = ParseInteger(limiar2Text);
    // A non-empty Limiar 1 is judged only when Limiar 2 parses to a positive number; otherwise
    // Limiar 1 gets no message here.
    if (IsEmpty(limiar1Text)) {
        check.errors.append(limiar1Undefined);
        check.focus = ThresholdCheck::Focus::Limiar1;
    } else if (limiar2 && *limiar2 > 0) {
        // At most 97 % of FC Limiar 2, compared in whole numbers so that 194 of 200 is exactly 97 %.
        if (!limiar1 || *limiar1 <= 0 || qint64(*limiar1) * 100 > qint64(*limiar2) * 97) {
            check.errors.append(limiar1Invalid);
            check.focus = ThresholdCheck::Focus::Limiar1;
        }
    }

    // Limiar 2 is checked last, so when both fail the messages keep their order and the focus ends
    // on Limiar 2.
    if (IsEmpty(limiar2Text)) {
        check.errors.append(limiar2Undefined);
        check.focus = ThresholdCheck::Focus::Limiar2;
    } else if (!limiar2 || *limiar2 <= 0) {
        check.errors.append(limiar2Invalid);
        check.focus = ThresholdCheck::Focus::Limiar2;
    }
    return check;
}

ClearedThresholds ClearThresholdsBeyond(TDadosHeader& dados, int count)
{
    ClearedThresholds cleared;
    // Worked example: cut to 30 samples, a Limiar 1 picked at sample 35 is cleared, one at 30 is
    // kept.
    if (dados.FCLimiar1Amostra > count) {
        dados.FCLimiar1 = 0;
        dados.FCLimiar1Amostra = 0;
        cleared.limiar1 = true;
    }
    if (dados.FCLimiarAmostra > count) {
        dados.FCLimiar = 0;
        dados.FCLimiarAmostra = 0;
        cleared.limiar2 = true;
    }
    return cleared;
}
