// The thresholds are the joins of a continuous three-piece straight-line fit of least squares
// (Hudson 1966, J Am Stat Assoc 61:1097; the segmented regression of ventilation of Orr, Green,
// Hughson & Bennett 1982, J Appl Physiol 52:1349, with the two breakpoints of the three-segment
// model compared by Santos & Giannella-Neto 2004, Eur J Appl Physiol 93:315). How a record is
// read:
//
// - Only the graded part counts, once ventilation has settled into it: a warm-up, a first stage
//   held for minutes and the jump into the graded part would otherwise read as bends. Ventilation
//   settles into a rising load within some three of its time constants (about a minute each).
// - The effort ends where the load stops rising or recovery starts; a last sample or two whose
//   ventilation already falls hold the stop.
// - Ramps and stages of a minute or so are read over time, VE as what it is: the running mean of
//   the last three raw values, so that a test gives the same moments at every sampling period.
//   Stages of two minutes or more (a step test) are read as a physiologist reads them: each
//   stage's last minute, when ventilation has settled, against the VO2 the stage asks for.
// - Both bends must steepen ventilation clearly: by a quarter at least, and each by more than
//   three standard errors of its change of slope, with the noise of breathing lasting from one
//   value to the next. A wrong mark costs more than none.
//
// Speed: with running sums of 1, x, x², y and xy from each position to the end, every fit is a
// 4 x 4 system built in constant time. Short curves are searched pair by pair; long ones on a
// coarse grid first and then ever finer around the best few pairs.

#include "core/ventilatorythresholds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Fewer pairs than this are all tried; above it the search goes from coarse to fine.
constexpr long long ExhaustivePairs = 40000;
constexpr int CoarsePoints = 200;
constexpr int CandidatesRefined = 4;
// Joins are placed to a quarter of a step in the end.
constexpr double FineStep = 0.25;

constexpr double SettlingSeconds = 180;
// Each piece of a fit over time spans half a minute at least (a test may end soon after the
// compensation point).
constexpr double MinimumPieceSeconds = 30;
// Each piece of a step test spans two stages at least.
constexpr int MinimumPieceStages = 2;
// Stages this long make a step test.
constexpr double StepStageSeconds = 120;
// The part of a stage in which ventilation has settled.
constexpr double SettledSeconds = 60;
// A threshold steepens ventilation by this factor at least.
constexpr double MinimumSteepening = 1.25;
// And its change of slope is this many standard errors at least: a join placed where it fits best
// needs more than one placed beforehand (some 3 for a search over the middle of a curve, Andrews
// 1993, Econometrica 61:821).
constexpr double MinimumCertainty = 3;
// And the pieces fit better than a smooth bend (a parabola) by more than the noise would make
// them: the 95 % point of chi-square with one degree of freedom, in the noise's variances.
constexpr double MinimumGainOverSmooth = 3.84;
// Residuals this alike from one value to the next are taken as this alike at most.
constexpr double MaximumCorrelation = 0.95;
// A stage held this long, and twice as long as the stages after it, is a warm-up or a first
// constant stage, not part of the graded exercise.
constexpr double LongStageSeconds = 150;
// The last samples whose ventilation falls are left out, up to this long.
constexpr double StopSeconds = 60;

template <size_t P> using Matrix = std::array<std::array<double, P>, P>;
template <size_t P> using Vector = std::array<double, P>;

// Cholesky factor of a symmetric positive-definite system; false when it is (nearly) singular.
template <size_t P> bool Cholesky(const Matrix<P>& g, Matrix<P>& l)
{
    l = {};
    for (int i = 0; i < int(P); ++i)
        for (int j = 0; j <= i; ++j) {
            double s = g[i][j];
            for (int k = 0; k < j; ++k)
                s -= l[i][k] * l[j][k];
            if (i == j) {
                if (!(s > 1e-12 * g[i][i]))
                    return false;
                l[i][i] = std::sqrt(s);
            } else {
                l[i][j] = s / l[j][j];
            }
        }
    return true;
}

// The solution of l lᵀ b = r, and into z the intermediate lᵀ b (its squares sum to what a fit
// explains).
template <size_t P> Vector<P> Solve(const Matrix<P>& l, const Vector<P>& r, Vector<P>& z)
{
    Vector<P> b{};
    for (int i = 0; i < int(P); ++i) {
        double s = r[i];
        for (int k = 0; k < i; ++k)
            s -= l[i][k] * z[k];
        z[i] = s / l[i][i];
    }
    for (int i = int(P) - 1; i >= 0; --i) {
        double s = z[i];
        for (int k = i + 1; k < int(P); ++k)
            s -= l[k][i] * b[k];
        b[i] = s / l[i][i];
    }
    return b;
}

// What a fit leaves of the total yy, from the intermediate z of its solution.
template <size_t P> double Unexplained(const Vector<P>& z, double yy)
{
    double explained = 0;
    for (double e : z)
        explained += e * e;
    return std::max(0.0, yy - explained);
}

// The misfit of least squares of the normal equations g b = r, of a total yy.
template <size_t P> double Misfit(const Matrix<P>& g, const Vector<P>& r, double yy)
{
    Matrix<P> l;
    if (!Cholesky(g, l))
        return std::numeric_limits<double>::infinity();
    Vector<P> z{};
    Solve(l, r, z);
    return Unexplained(z, yy);
}

// A fit with two joins: level, slope and the change of slope at each join (per unit of the
// positions scaled to 0..1), and the Cholesky factor of its normal equations.
struct Fit
{
    double misfit = std::numeric_limits<double>::infinity();
    Vector<4> beta{};
    Matrix<4> l{};
};

// Least squares of values at positions u (x scaled to 0..1) against 1, u and one "hinge" per
// join: a line that is 0 up to the join and rises from it, (u - join)+. Joins may lie between
// positions. When the values are running means of the last three (meanOfThree, equally spaced),
// each hinge is taken through the same mean: a hinge one step later, with what the mean makes of
// the bend at the two positions after the join added.
class SegmentFit
{
public:
    SegmentFit(std::span<const double> x, std::span<const double> values, bool meanOfThree)
        : m_n(int(values.size())), m_meanOfThree(meanOfThree), m_u(m_n), m_c(m_n + 1), m_x(m_n + 1),
          m_xx(m_n + 1), m_y(m_n + 1), m_xy(m_n + 1), m_values(m_n)
    {
        const double span = x.back() - x.front();
        for (double v : values)
            m_mean += v / m_n;
        // Sums from position i to the end.
        for (int i = m_n - 1; i >= 0; --i) {
            const double u = (x[i] - x.front()) / span;
            const double y = values[i] - m_mean;
            m_u[i] = u;
            m_values[i] = y;
            m_c[i] = m_c[i + 1] + 1;
            m_x[i] = m_x[i + 1] + u;
            m_xx[i] = m_xx[i + 1] + u * u;
            m_y[i] = m_y[i + 1] + y;
            m_xy[i] = m_xy[i + 1] + u * y;
            m_yy += y * y;
            m_xxx += u * u * u;
            m_xxxx += u * u * u * u;
            m_xxy += u * u * y;
        }
        m_step = m_n > 1 ? m_u[1] : 1;
    }

    // The fit with joins at a < b (positions).
    Fit withJoins(double a, double b) const
    {
        const Hinge ha = hinge(a);
        const Hinge hb = hinge(b);
        const double both = products(ha, hb);
        const Matrix<4> g = {{
            {m_c[0], m_x[0], ha.sum, hb.sum},
            {m_x[0], m_xx[0], ha.xSum, hb.xSum},
            {ha.sum, ha.xSum, ha.squares, both},
            {hb.sum, hb.xSum, both, hb.squares},
        }};
        Fit f;
        if (!Cholesky(g, f.l))
            return f;
        Vector<4> z{};
        f.beta = Solve<4>(f.l, {m_y[0], m_xy[0], ha.ySum, hb.ySum}, z);
        f.misfit = Unexplained(z, m_yy);
        return f;
    }

    // How alike the residuals of a fit are from one value to the next (0 to MaximumCorrelation).
    double residualCorrelation(double a, double b, const Fit& f) const
    {
        const Hinge ha = hinge(a);
        const Hinge hb = hinge(b);
        double same = 0, squares = 0, before = 0;
        for (int i = 0; i < m_n; ++i) {
            const double fitted =
                f.beta[0] + f.beta[1] * m_u[i] + f.beta[2] * value(ha, i) + f.beta[3] * value(hb, i);
            const double e = m_values[i] - fitted;
            if (i > 0)
                same += e * before;
            squares += e * e;
            before = e;
        }
        return squares > 0 ? std::clamp(same / squares, 0.0, MaximumCorrelation) : 0.0;
    }

    // The misfit of a parabola: a smooth bend, without joins.
    double parabola() const
    {
        const Matrix<3> g = {{{m_c[0], m_x[0], m_xx[0]}, {m_x[0], m_xx[0], m_xxx}, {m_xx[0], m_xxx, m_xxxx}}};
        return Misfit<3>(g, {m_y[0], m_xy[0], m_xxy}, m_yy);
    }

private:
    // A line rising from 0 at u = t, counted from position `from` on, plus `extra` at up to two
    // positions; with its sums.
    struct Hinge
    {
        int from = 0;
        double t = 0;
        int points = 0;
        std::array<int, 2> point{};
        std::array<double, 2> extra{};
        double sum = 0, xSum = 0, ySum = 0, squares = 0;
    };

    Hinge hinge(double join) const
    {
        const int j = std::clamp(int(std::floor(join)), 0, m_n - 1);
        const double f = join - j;
        Hinge h;
        if (m_meanOfThree) {
            // The mean of the bent line over i - 2 .. i: a third of its rise at j + 1, then the
            // line one step later (with f / 3 more at j + 2, where it has just begun).
            h.from = j + 2;
            h.t = (join + 1) * m_step;
            for (const auto& [at, extra] : {std::pair{j + 1, (1 - f) / 3 * m_step}, {j + 2, f / 3 * m_step}})
                if (at >= 0 && at < m_n && extra != 0) {
                    h.point[h.points] = at;
                    h.extra[h.points++] = extra;
                }
        } else {
            h.from = j + 1;
            h.t = j + 1 < m_n ? m_u[j] + f * (m_u[j + 1] - m_u[j]) : m_u[j];
        }
        h.from = std::clamp(h.from, 0, m_n);
        h.sum = m_x[h.from] - h.t * m_c[h.from];
        h.xSum = m_xx[h.from] - h.t * m_x[h.from];
        h.ySum = m_xy[h.from] - h.t * m_y[h.from];
        for (int p = 0; p < h.points; ++p) {
            h.sum += h.extra[p];
            h.xSum += h.extra[p] * m_u[h.point[p]];
            h.ySum += h.extra[p] * m_values[h.point[p]];
        }
        h.squares = products(h, h);
        return h;
    }

    double line(const Hinge& h, int i) const { return i >= h.from ? m_u[i] - h.t : 0; }
    double value(const Hinge& h, int i) const
    {
        double v = line(h, i);
        for (int p = 0; p < h.points; ++p)
            if (h.point[p] == i)
                v += h.extra[p];
        return v;
    }

    // The sum of the products of two hinges: their lines where both rise, then what the extras
    // change at their positions.
    double products(const Hinge& h, const Hinge& k) const
    {
        const int from = std::max(h.from, k.from);
        double sum = m_xx[from] - (h.t + k.t) * m_x[from] + h.t * k.t * m_c[from];
        std::array<int, 4> seen{};
        int count = 0;
        for (const Hinge* owner : {&h, &k})
            for (int p = 0; p < owner->points; ++p) {
                const int i = owner->point[p];
                if (std::find(seen.begin(), seen.begin() + count, i) != seen.begin() + count)
                    continue;
                seen[count++] = i;
                sum += value(h, i) * value(k, i) - line(h, i) * line(k, i);
            }
        return sum;
    }

    int m_n;
    bool m_meanOfThree;
    double m_step = 1;
    std::vector<double> m_u, m_c, m_x, m_xx, m_y, m_xy, m_values;
    double m_mean = 0, m_yy = 0;
    double m_xxx = 0, m_xxxx = 0, m_xxy = 0;
};

struct Pair
{
    double a = 0;
    double b = 0;
    double misfit = std::numeric_limits<double>::infinity();
};

// The pairs of joins a piece of at least `minimum` steps apart from each other and from the ends.
struct PairSearch
{
    const SegmentFit& fit;
    int n;
    int minimum;

    bool valid(double a, double b) const { return a >= minimum && b - a >= minimum && n - 1 - b >= minimum; }

    Pair at(double a, double b) const { return {a, b, fit.withJoins(a, b).misfit}; }

    // Every pair on a grid of `step` from the first valid position; the best `keep` into best.
    void grid(int step, std::vector<Pair>& best, size_t keep) const
    {
        for (int a = minimum; a <= n - 1 - 2 * minimum; a += step)
            for (int b = a + minimum; b <= n - 1 - minimum; b += step)
                consider(at(a, b), best, keep);
    }

    // Around `centre`, `reach` either way, with a step `step`.
    Pair around(Pair centre, double reach, double step) const
    {
        Pair best = centre;
        for (double a = centre.a - reach; a <= centre.a + reach + 1e-9; a += step)
            for (double b = centre.b - reach; b <= centre.b + reach + 1e-9; b += step)
                if (valid(a, b))
                    if (const Pair p = at(a, b); p.misfit < best.misfit)
                        best = p;
        return best;
    }

    static void consider(const Pair& p, std::vector<Pair>& best, size_t keep)
    {
        if (best.size() == keep && !(p.misfit < best.back().misfit))
            return;
        const auto place = std::upper_bound(best.begin(), best.end(), p,
                                            [](const Pair& x, const Pair& y) { return x.misfit < y.misfit; });
        best.insert(place, p);
        if (best.size() > keep)
            best.pop_back();
    }
};

// The best pair on whole positions, then between them.
Pair BestPair(const PairSearch& search)
{
    const long long positions = search.n - 3LL * search.minimum;
    std::vector<Pair> best;
    if (positions * positions / 2 <= ExhaustivePairs) {
        search.grid(1, best, 1);
        return best.empty() ? Pair{} : search.around(best.front(), 1 - FineStep, FineStep);
    }
    const int coarse = int((search.n + CoarsePoints - 1) / CoarsePoints);
    search.grid(coarse, best, CandidatesRefined);
    Pair winner;
    for (Pair p : best) {
        for (int reach = coarse; reach > 1;) {
            const int step = std::max(1, reach / 4);
            p = search.around(p, reach, step);
            reach = step;
        }
        p = search.around(search.around(p, 1, 1), 1 - FineStep, FineStep);
        if (p.misfit < winner.misfit)
            winner = p;
    }
    return winner;
}

double LoadOf(const TAmostra& a)
{
    return a.Carga != 0 ? a.Carga : a.CargaKgfm;
}

bool SameLoad(const TAmostra& a, const TAmostra& b)
{
    return a.Carga == b.Carga && a.CargaKgfm == b.CargaKgfm && a.Inclinacao == b.Inclinacao;
}

// What the load asks of the body: its VO2 when the samples carry it, else the load itself.
class Demand
{
public:
    Demand(const TDados& dados, int end)
    {
        for (int k = 1; k <= end && !m_vo2; ++k)
            m_vo2 = dados.Amostras[k].VO2RelCarga > 0;
    }
    double operator()(const TAmostra& a) const { return m_vo2 ? a.VO2RelCarga : LoadOf(a); }

private:
    bool m_vo2 = false;
};

double SamplingPeriod(const TDados& dados, int end)
{
    if (end > 1)
        return double(dados.Amostras[end].TempoTotal - dados.Amostras[1].TempoTotal) / (end - 1);
    return dados.Amostras[1].TempoTotal;
}

// A run of samples with the same load, and how long it lasts.
struct Stage
{
    int first = 0;
    int last = 0;
    double seconds = 0;
};

std::vector<Stage> Stages(const TDados& dados, int from, int end, double period)
{
    std::vector<Stage> stages;
    for (int k = from; k <= end; ++k) {
        if (k == from || !SameLoad(dados.Amostras[k], dados.Amostras[k - 1]))
            stages.push_back({k, k, 0});
        stages.back().last = k;
        stages.back().seconds += period;
    }
    return stages;
}

double MedianSeconds(std::span<const Stage> stages)
{
    std::vector<double> seconds;
    for (const Stage& s : stages)
        seconds.push_back(s.seconds);
    std::nth_element(seconds.begin(), seconds.begin() + long(seconds.size() / 2), seconds.end());
    return seconds[seconds.size() / 2];
}

// The points to fit, and the sample each point stands for.
struct Curve
{
    std::vector<double> x, y;
    std::vector<int> sample;
    int minimumPoints = 1;
    bool meanOfThree = false;

    void add(double where, double value, int k)
    {
        x.push_back(where);
        y.push_back(value);
        sample.push_back(k);
    }

    int sampleAt(double join) const
    {
        return sample[size_t(std::clamp(std::lround(join), 0L, long(sample.size()) - 1))];
    }
};

// A step test: each stage's settled ventilation against what the stage asks for; a threshold at
// a stage is marked at its end.
Curve SettledStages(const TDados& dados, std::span<const Stage> stages, double period, const Demand& demand)
{
    Curve curve;
    curve.minimumPoints = MinimumPieceStages;
    for (const Stage& s : stages) {
        if (s.seconds < SettledSeconds)
            continue;
        double sum = 0;
        int count = 0;
        for (int k = s.first; k <= s.last; ++k)
            if ((k - s.first + 1) * period > s.seconds - SettledSeconds) {
                sum += dados.Amostras[k].VE;
                ++count;
            }
        curve.add(demand(dados.Amostras[s.first]), sum / count, s.last);
    }
    return curve;
}

// A ramp or short stages: VE over time, once settled.
Curve SettledRamp(const TDados& dados, int start, int end, double period)
{
    Curve curve;
    curve.meanOfThree = true;
    curve.minimumPoints = std::max(1, int(std::ceil(MinimumPieceSeconds / period)));
    for (int k = start; k <= end; ++k)
        if (dados.Amostras[k].TempoTotal - dados.Amostras[start].TempoTotal >= SettlingSeconds)
            curve.add(dados.Amostras[k].TempoTotal, dados.Amostras[k].VE, k);
    return curve;
}

// The effort ends before the last samples whose ventilation falls: the person stopped there.
int EffortEnd(const TDados& dados, int end, double period)
{
    const int last = end;
    while (end > 1 && dados.Amostras[end].VE < dados.Amostras[end - 1].VE &&
           (last - end + 1) * period <= StopSeconds)
        --end;
    return end;
}

} // namespace

std::optional<ThreePieces> FitThreePieces(std::span<const double> x, std::span<const double> y,
                                          int minimumPoints, bool meanOfThree)
{
    const int n = int(y.size());
    const int minimum = std::max(1, minimumPoints);
    if (x.size() != y.size() || n - 1 < 3 * minimum || n < 7 || !(x.back() > x.front()))
        return std::nullopt;
    const SegmentFit fit(x, y, meanOfThree);
    const Pair best = BestPair({fit, n, minimum});
    const Fit f = fit.withJoins(best.a, best.b);
    if (!std::isfinite(f.misfit) || !(f.beta[2] > 0) || !(f.beta[3] > 0))
        return std::nullopt;
    ThreePieces p;
    p.first = best.a;
    p.second = best.b;
    const double perX = 1 / (x.back() - x.front());
    p.slopes = {f.beta[1] * perX, (f.beta[1] + f.beta[2]) * perX, (f.beta[1] + f.beta[2] + f.beta[3]) * perX};
    // Noise that carries over from one value to the next by rho counts (1 + rho) / (1 - rho)
    // times as much as independent noise.
    const double rho = fit.residualCorrelation(best.a, best.b, f);
    const double variance = f.misfit / (n - 4) * (1 + rho) / (1 - rho);
    for (int k = 0; k < 2; ++k) {
        Vector<4> unit{}, z{};
        unit[2 + k] = 1;
        const double error = std::sqrt(variance * Solve<4>(f.l, unit, z)[2 + k]);
        p.certainty[k] = error > 0 ? f.beta[2 + k] / error : std::numeric_limits<double>::infinity();
    }
    p.overSmooth =
        variance > 0 ? (fit.parabola() - f.misfit) / variance : std::numeric_limits<double>::infinity();
    return p;
}

bool ShowsThresholds(const ThreePieces& fit)
{
    const auto& [below, between, above] = fit.slopes;
    return below > 0 && between >= MinimumSteepening * below && above >= MinimumSteepening * between &&
           fit.certainty[0] >= MinimumCertainty && fit.certainty[1] >= MinimumCertainty &&
           fit.overSmooth >= MinimumGainOverSmooth;
}

int ExerciseEnd(const TDados& dados, int recoveryStart)
{
    int last = std::clamp(dados.NumAmostras, 0, MaxAmostras);
    if (recoveryStart > 0)
        last = std::min(last, recoveryStart - 1);
    double top = 0;
    int end = last;
    for (int k = 1; k <= last; ++k) {
        const double load = LoadOf(dados.Amostras[k]);
        if (load > 0 && load >= top) {
            top = load;
            end = k;
        }
    }
    return end;
}

int GradedStart(const TDados& dados, int end)
{
    end = std::clamp(end, 0, MaxAmostras);
    if (end < 1 || !(LoadOf(dados.Amostras[end]) > 0))
        return 1;
    const Demand demand(dados, end);
    // The last stretch of loaded samples in which the load never falls.
    int start = end;
    while (start > 1 && LoadOf(dados.Amostras[start - 1]) > 0 &&
           demand(dados.Amostras[start - 1]) <= demand(dados.Amostras[start]))
        --start;
    // The graded part starts after the last stage held long: long itself, and twice as long as
    // the stages after it (but the last, which the end of the test cuts short).
    const std::vector<Stage> stages = Stages(dados, start, end, SamplingPeriod(dados, end));
    int graded = start;
    for (size_t i = 0; i + 2 < stages.size(); ++i) {
        const std::span<const Stage> later(stages.begin() + long(i) + 1, stages.end() - 1);
        if (stages[i].seconds >= LongStageSeconds && stages[i].seconds >= 2 * MedianSeconds(later))
            graded = stages[i + 1].first;
    }
    return graded;
}

std::optional<SuggestedThresholds> SuggestThresholds(const TDados& dados, int recoveryStart)
{
    int end = ExerciseEnd(dados, recoveryStart);
    const double period = SamplingPeriod(dados, end);
    if (end < 7 || !(period > 0))
        return std::nullopt;
    end = EffortEnd(dados, end, period);
    const int start = GradedStart(dados, end);
    const std::vector<Stage> stages = Stages(dados, start, end, period);
    // The last stage is cut short by the end of the test.
    const bool stepTest =
        stages.size() > 4 && MedianSeconds({stages.begin(), stages.end() - 1}) >= StepStageSeconds;
    const Curve curve = stepTest ? SettledStages(dados, stages, period, Demand(dados, end))
                                 : SettledRamp(dados, start, end, period);
    const std::optional<ThreePieces> fit =
        FitThreePieces(curve.x, curve.y, curve.minimumPoints, curve.meanOfThree);
    if (!fit || !ShowsThresholds(*fit))
        return std::nullopt;
    return SuggestedThresholds{curve.sampleAt(fit->first), curve.sampleAt(fit->second)};
}
