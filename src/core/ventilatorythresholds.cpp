// The thresholds are found as in the ventilatory-threshold literature: ventilation is fitted by
// three straight pieces joined end to end (a continuous piecewise-linear least-squares fit,
// Hudson 1966, J Am Stat Assoc 61:1097), the joins searched over every pair of positions; the two
// joins are the thresholds (Orr, Green, Hughson & Bennett 1982, J Appl Physiol 52:1349; the
// three-segment model of Santos & Giannella-Neto 2004, Eur J Appl Physiol 93:315).
//
// What real tests add:
// - Ventilation is driven by the work the body does, not by the clock: it is taken against the
//   VO2 of the load (which the samples carry), followed with the lag of the body. A warm-up or a
//   first stage held for minutes then gathers at one place of the curve instead of drawing a
//   level stretch that a fit over time takes for a bend; stages and ramps look alike.
// - Only the graded part counts, and only once the body has settled into it: the jump into it
//   shows as a steep start that is no threshold.
// - Breathing wanders: neighbouring samples share its pattern, the surge after each rise of the
//   load and the running mean of three. Each join is judged by its own change of slope, which
//   must be as large as at a threshold and clear of a standard error that allows for that
//   correlation (Newey & West 1987, Econometrica 55:703), and the fit must place it: when other
//   places fit nearly as well (a smooth bend, a bend the noise could move), there is no
//   suggestion. A wrong mark costs more than none.

#include "core/ventilatorythresholds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Ventilation follows a change of the work with a time constant of about a minute.
constexpr double BodyLagSeconds = 60;
// How long the body takes to settle into the graded part before its bends mean anything.
constexpr double SettlingSeconds = 120;
// A stage held this long, and twice as long as the stages after it, is a warm-up or a first
// constant stage, not part of the graded exercise.
constexpr double LongStageSeconds = 150;
// The pieces of ventilation below the first threshold and above the second span at least this
// long (the second often comes in the last minute of a test), and the buffering between the
// thresholds lasts at least a couple of minutes: two joins closer than that are one rounded bend.
constexpr double MinimumPieceSeconds = 30;
constexpr double MinimumBetweenSeconds = 120;
// How long the noise of ventilation stays alike: the breathing pattern, the surge after a rise of
// the load and the running mean of three.
constexpr double CorrelationSeconds = 90;
// A threshold is suggested only when the fit places it to within this share of the graded
// exercise's work either way.
constexpr double SpreadShare = 0.1;
// A join must steepen the curve by this many of its standard errors, and by this share at
// least: past each threshold ventilation rises a good deal faster for the same work (past the
// first, VCO2 outgrows VO2 by some 30 to 50 %; past the second, ventilation outgrows VCO2).
constexpr double MinimumSlopeChange = 3;
constexpr double MinimumSteepening = 1.3;
// The places a join could take: those whose fit is worse than the best by less than this many
// times the (correlated) noise of one value; about the 95 % bound of a placement.
constexpr double PlacementBound = 4;
// Longer curves are fitted over blocks of values, so that the search stays quick.
constexpr int MaximumRows = 200;

double Sum(const std::vector<double>& a, const std::vector<double>& b)
{
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

// Cholesky of a symmetric positive-definite system; false when it is (nearly) singular.
template <int P> bool Cholesky(const double (&g)[P][P], double (&l)[P][P])
{
    for (int i = 0; i < P; ++i)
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

// With L of a Cholesky factor: L z = v, then Lᵀ w = z, each in place.
template <int P> void Forward(const double (&l)[P][P], double (&v)[P])
{
    for (int i = 0; i < P; ++i) {
        for (int k = 0; k < i; ++k)
            v[i] -= l[i][k] * v[k];
        v[i] /= l[i][i];
    }
}

template <int P> void Back(const double (&l)[P][P], double (&v)[P])
{
    for (int i = P - 1; i >= 0; --i) {
        for (int k = i + 1; k < P; ++k)
            v[i] -= l[k][i] * v[k];
        v[i] /= l[i][i];
    }
}

// Solves L Lᵀ w = v in place.
template <int P> void Solve(const double (&l)[P][P], double (&v)[P])
{
    Forward(l, v);
    Back(l, v);
}

// The least squares of the curve on a level, a slope and one hinge per join, (x - join)+, with
// the rows either single values or means of blocks of them, and every column taken through the
// running mean of three when the values are.
class PieceFit
{
public:
    explicit PieceFit(const BreakpointCurve& c)
        : m_curve(c), m_count(int(c.x.size()) - c.first),
          m_block(std::max(1, (m_count + MaximumRows - 1) / MaximumRows)),
          m_rows((m_count + m_block - 1) / m_block)
    {
        m_one = rows([](double) { return 1.0; });
        m_x = rows([](double x) { return x; });
        // The range of x that each row's values draw on (its indices and the two before them).
        m_lowest.resize(m_rows);
        m_highest.resize(m_rows);
        for (int row = 0; row < m_rows; ++row) {
            const int begin = c.first + row * m_block;
            const int from = c.meanOfThree ? std::max(0, begin - 2) : begin;
            const auto [low, high] =
                std::minmax_element(c.x.begin() + from, c.x.begin() + begin + rowSize(row));
            m_lowest[row] = *low;
            m_highest[row] = *high;
        }
        m_y.assign(m_rows, 0);
        for (int row = 0; row < m_rows; ++row) {
            for (int i = 0; i < rowSize(row); ++i)
                m_y[row] += c.y[c.first + row * m_block + i];
            m_y[row] /= rowSize(row);
        }
        m_oneOne = Sum(m_one, m_one);
        m_oneX = Sum(m_one, m_x);
        m_xX = Sum(m_x, m_x);
        m_oneY = Sum(m_one, m_y);
        m_xY = Sum(m_x, m_y);
        m_yY = Sum(m_y, m_y);
    }

    // Indices per row.
    int block() const { return m_block; }

    struct Hinge
    {
        std::vector<double> column;
        double one = 0, x = 0, y = 0, squares = 0;
    };

    Hinge hinge(double join) const
    {
        Hinge h;
        // Rows wholly on one side of the join cost nothing to compute: their means of 0, or of
        // x - join, are known.
        h.column.resize(m_rows);
        for (int row = 0; row < m_rows; ++row) {
            if (m_highest[row] <= join)
                h.column[row] = 0;
            else if (m_lowest[row] >= join)
                h.column[row] = m_x[row] - join * m_one[row];
            else
                h.column[row] = rowMean(row, [join](double x) { return std::max(x - join, 0.0); });
        }
        h.one = Sum(m_one, h.column);
        h.x = Sum(m_x, h.column);
        h.y = Sum(m_y, h.column);
        h.squares = Sum(h.column, h.column);
        return h;
    }

    struct Result
    {
        double misfit = std::numeric_limits<double>::infinity();
        std::array<double, 4> beta{};
    };

    // The fit with joins a and b whose hinges' products are `both`.
    Result fit(const Hinge& a, const Hinge& b, double both) const
    {
        double l[4][4] = {};
        Result r;
        if (!factor(a, b, both, l))
            return r;
        // What the fit explains is the squared length of the forward half of the solution.
        double v[4] = {m_oneY, m_xY, a.y, b.y};
        Forward(l, v);
        double explained = 0;
        for (double e : v)
            explained += e * e;
        Back(l, v);
        r.misfit = std::max(0.0, m_yY - explained);
        std::copy(std::begin(v), std::end(v), r.beta.begin());
        return r;
    }

    // The standard errors of the two changes of slope at the fit with joins a and b, allowing
    // for noise alike over `reach` rows (Bartlett weights), and the factor by which that
    // correlation widens the noise of one row.
    struct Errors
    {
        double first = 0, second = 0, widening = 1, variance = 0;
    };
    Errors errors(const Hinge& a, const Hinge& b, double both, const Result& r, int reach) const
    {
        double l[4][4] = {};
        factor(a, b, both, l);
        // Each row's residual, and its share in the slopes' errors: a residual counts the more
        // the more its row alone decides the fit (as at the end of a short last piece), by one
        // over one less its leverage (MacKinnon & White 1985, J Econometrics 29:305).
        std::vector<std::array<double, 4>> u(m_rows);
        std::vector<double> e(m_rows);
        for (int i = 0; i < m_rows; ++i) {
            const double row[4] = {m_one[i], m_x[i], a.column[i], b.column[i]};
            double fitted = 0;
            for (int k = 0; k < 4; ++k)
                fitted += r.beta[k] * row[k];
            e[i] = m_y[i] - fitted;
            double v[4];
            std::copy(std::begin(row), std::end(row), v);
            Solve(l, v);
            double leverage = 0;
            for (int k = 0; k < 4; ++k)
                leverage += row[k] * v[k];
            const double weighted = e[i] / std::max(1 - leverage, 0.05);
            for (int k = 0; k < 4; ++k)
                u[i][k] = row[k] * weighted;
        }
        double s[4][4] = {};
        double gamma0 = 0, longRun = 0;
        for (int lag = 0; lag <= reach && lag < m_rows; ++lag) {
            const double w = lag == 0 ? 1 : 1 - double(lag) / (reach + 1);
            double gamma = 0;
            for (int i = lag; i < m_rows; ++i) {
                gamma += e[i] * e[i - lag];
                for (int p = 0; p < 4; ++p)
                    for (int q = 0; q < 4; ++q)
                        s[p][q] += w * (lag == 0 ? u[i][p] * u[i][q]
                                                 : u[i][p] * u[i - lag][q] + u[i - lag][p] * u[i][q]);
            }
            if (lag == 0)
                gamma0 = gamma;
            longRun += (lag == 0 ? 1 : 2 * w) * gamma;
        }
        // (XᵀX)⁻¹ S (XᵀX)⁻¹ for the two hinge coefficients only.
        Errors out;
        double inverse[4][4];
        for (int c = 0; c < 4; ++c) {
            double v[4] = {0, 0, 0, 0};
            v[c] = 1;
            Solve(l, v);
            for (int k = 0; k < 4; ++k)
                inverse[k][c] = v[k];
        }
        const auto variance = [&](int k) {
            double total = 0;
            for (int p = 0; p < 4; ++p)
                for (int q = 0; q < 4; ++q)
                    total += inverse[k][p] * s[p][q] * inverse[q][k];
            return std::max(total, 0.0);
        };
        out.first = std::sqrt(variance(2));
        out.second = std::sqrt(variance(3));
        out.widening = gamma0 > 0 ? std::max(1.0, longRun / gamma0) : 1.0;
        out.variance = m_rows > 6 ? r.misfit / (m_rows - 6) : 0;
        return out;
    }

private:
    // The Cholesky factor of the normal equations with joins a and b; false when singular.
    bool factor(const Hinge& a, const Hinge& b, double both, double (&l)[4][4]) const
    {
        const double g[4][4] = {
            {m_oneOne, m_oneX, a.one, b.one},
            {m_oneX, m_xX, a.x, b.x},
            {a.one, a.x, a.squares, both},
            {b.one, b.x, both, b.squares},
        };
        return Cholesky(g, l);
    }

    // Per row, the mean of f over its indices, each taken through the running mean of three.
    template <class F> std::vector<double> rows(F f) const
    {
        std::vector<double> out(m_rows);
        for (int row = 0; row < m_rows; ++row)
            out[row] = rowMean(row, f);
        return out;
    }
    template <class F> double rowMean(int row, F f) const
    {
        const std::span<const double> x = m_curve.x;
        const int begin = m_curve.first + row * m_block;
        const int stop = begin + rowSize(row);
        double before = begin >= 1 ? f(x[begin - 1]) : 0.0;
        double earlier = begin >= 2 ? f(x[begin - 2]) : 0.0;
        double sum = 0;
        for (int i = begin; i < stop; ++i) {
            const double now = f(x[i]);
            sum += m_curve.meanOfThree ? (now + before + earlier) / 3 : now;
            earlier = before;
            before = now;
        }
        return sum / (stop - begin);
    }

    int rowSize(int row) const { return std::min(m_block, m_count - row * m_block); }

    const BreakpointCurve& m_curve;
    int m_count;
    int m_block;
    int m_rows;
    std::vector<double> m_one, m_x, m_y, m_lowest, m_highest;
    double m_oneOne = 0, m_oneX = 0, m_xX = 0, m_oneY = 0, m_xY = 0, m_yY = 0;
};

bool Loaded(const TAmostra& a)
{
    return a.Carga > 0 || a.CargaKgfm > 0;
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
    double operator()(const TAmostra& a) const
    {
        if (m_vo2)
            return a.VO2RelCarga;
        return a.Carga > 0 ? a.Carga : a.CargaKgfm;
    }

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
    double seconds = 0;
};

std::vector<Stage> Stages(const TDados& dados, int from, int end)
{
    const double period = SamplingPeriod(dados, end);
    std::vector<Stage> stages;
    for (int k = from; k <= end; ++k)
        if (k == from || !SameLoad(dados.Amostras[k], dados.Amostras[k - 1]))
            stages.push_back({k, 0});
        else
            stages.back().seconds += period;
    for (Stage& s : stages)
        s.seconds += period;
    return stages;
}

// The median length of the stages, the last left out when there are others (the end of the test
// cuts it short).
double TypicalSeconds(std::span<const Stage> stages)
{
    if (stages.size() > 1)
        stages = stages.first(stages.size() - 1);
    std::vector<double> seconds;
    for (const Stage& s : stages)
        seconds.push_back(s.seconds);
    if (seconds.empty())
        return 0;
    std::nth_element(seconds.begin(), seconds.begin() + long(seconds.size() / 2), seconds.end());
    return seconds[seconds.size() / 2];
}

} // namespace

std::optional<Breakpoints> FindBreakpoints(const BreakpointCurve& curve)
{
    const int n = int(curve.x.size());
    if (curve.y.size() != curve.x.size() || curve.first < 0 || n - curve.first < 7)
        return std::nullopt;
    const PieceFit fit(curve);
    const int piece = std::max(1, curve.minimumPiece);
    const int between = std::max(piece, curve.minimumBetween);
    const int lowest = curve.first + piece;
    const int highest = n - 1 - piece;
    if (highest - lowest < between)
        return std::nullopt;

    // Joins at the start of every row, then (over blocks) at every index around the best pair.
    struct Candidate
    {
        int index;
        PieceFit::Hinge hinge;
    };
    const auto candidates = [&](int from, int to, int step) {
        std::vector<Candidate> out;
        for (int i = std::max(from, lowest); i <= std::min(to, highest); i += step)
            out.push_back({i, fit.hinge(curve.x[i])});
        return out;
    };
    struct Pair
    {
        int a, b;
        double misfit;
    };
    std::vector<Pair> steepening;
    Pair best{0, 0, std::numeric_limits<double>::infinity()};
    const auto search = [&](const std::vector<Candidate>& as, const std::vector<Candidate>& bs) {
        for (const Candidate& a : as)
            for (const Candidate& b : bs) {
                if (b.index - a.index < between || !(curve.x[b.index] > curve.x[a.index]))
                    continue;
                const PieceFit::Result r = fit.fit(a.hinge, b.hinge, Sum(a.hinge.column, b.hinge.column));
                // Ventilation steepens at both thresholds.
                if (!(r.beta[2] > 0 && r.beta[3] > 0) || !std::isfinite(r.misfit))
                    continue;
                steepening.push_back({a.index, b.index, r.misfit});
                if (r.misfit < best.misfit)
                    best = steepening.back();
            }
    };
    const int firstRowStart =
        curve.first + ((lowest - curve.first + fit.block() - 1) / fit.block()) * fit.block();
    const std::vector<Candidate> coarse = candidates(firstRowStart, highest, fit.block());
    search(coarse, coarse);
    if (steepening.empty())
        return std::nullopt;
    if (fit.block() > 1) {
        const Pair around = best;
        search(candidates(around.a - fit.block(), around.a + fit.block(), 1),
               candidates(around.b - fit.block(), around.b + fit.block(), 1));
    }

    // Each join's change of slope against its standard error.
    const PieceFit::Hinge a = fit.hinge(curve.x[best.a]);
    const PieceFit::Hinge b = fit.hinge(curve.x[best.b]);
    const double both = Sum(a.column, b.column);
    const PieceFit::Result bestFit = fit.fit(a, b, both);
    const int reach = std::max(1, (std::max(1, curve.correlationReach) + fit.block() - 1) / fit.block());
    const PieceFit::Errors errors = fit.errors(a, b, both, bestFit, reach);
    const auto clear = [](double change, double error) {
        return error > 0 ? change >= MinimumSlopeChange * error : change > 0;
    };
    if (!clear(bestFit.beta[2], errors.first) || !clear(bestFit.beta[3], errors.second))
        return std::nullopt;
    // And each steepens it by as much as ventilation does at a threshold.
    const double slope1 = bestFit.beta[1];
    const double slope2 = slope1 + bestFit.beta[2];
    const double slope3 = slope2 + bestFit.beta[3];
    if (!(slope1 > 0 && slope2 >= MinimumSteepening * slope1 && slope3 >= MinimumSteepening * slope2))
        return std::nullopt;

    // Where else the joins could be: every pair whose fit is within the bound of the best.
    const double bound = best.misfit + PlacementBound * errors.variance * errors.widening;
    double spread = 0;
    for (const Pair& p : steepening)
        if (p.misfit <= bound)
            spread = std::max(
                {spread, std::abs(curve.x[p.a] - curve.x[best.a]), std::abs(curve.x[p.b] - curve.x[best.b])});
    const auto [low, high] = std::minmax_element(curve.x.begin() + curve.first, curve.x.end());
    if (spread > curve.maximumSpread * (*high - *low))
        return std::nullopt;
    return Breakpoints{best.a, best.b};
}

int ExerciseEnd(const TDados& dados, int recoveryStart)
{
    int last = std::clamp(dados.NumAmostras, 0, MaxAmostras);
    if (recoveryStart > 0)
        last = std::min(last, recoveryStart - 1);
    double top = 0;
    int end = last;
    for (int k = 1; k <= last; ++k) {
        const TAmostra& a = dados.Amostras[k];
        const double load = a.Carga != 0 ? a.Carga : a.CargaKgfm;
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
    if (end < 1 || !Loaded(dados.Amostras[end]))
        return 1;
    const Demand demand(dados, end);
    // The last stretch of loaded samples in which the load never falls.
    int start = end;
    while (start > 1 && Loaded(dados.Amostras[start - 1]) &&
           demand(dados.Amostras[start - 1]) <= demand(dados.Amostras[start]))
        --start;
    // The graded part starts after the last stage held long: long itself, and twice as long as
    // the stages after it.
    const std::vector<Stage> stages = Stages(dados, start, end);
    int graded = start;
    for (size_t i = 0; i + 1 < stages.size(); ++i)
        if (stages[i].seconds >= LongStageSeconds &&
            stages[i].seconds >= 2 * TypicalSeconds({stages.begin() + long(i) + 1, stages.end()}))
            graded = stages[i + 1].first;
    return graded;
}

std::optional<SuggestedThresholds> SuggestThresholds(const TDados& dados, int recoveryStart)
{
    const int end = ExerciseEnd(dados, recoveryStart);
    const double period = SamplingPeriod(dados, end);
    if (end < 6 || !(period > 0))
        return std::nullopt;
    const int start = GradedStart(dados, end);
    const double settled = dados.Amostras[start].TempoTotal - period + SettlingSeconds;
    int first = start;
    while (first <= end && dados.Amostras[first].TempoTotal - period / 2 < settled)
        ++first;

    // The load's demand as the body follows it: over each sample, the mean of a first-order
    // response. Without any change of the load in the graded part, the clock stands for it.
    const Demand demand(dados, end);
    const double keep = std::exp(-period / BodyLagSeconds);
    const double meanKeep = BodyLagSeconds / period * (1 - keep);
    std::vector<double> x(end), y(end);
    double followed = demand(dados.Amostras[1]);
    for (int k = 1; k <= end; ++k) {
        const double target = demand(dados.Amostras[k]);
        x[k - 1] = target + (followed - target) * meanKeep;
        followed = target + (followed - target) * keep;
        y[k - 1] = dados.Amostras[k].VE;
    }
    if (first > end || !(x[end - 1] > x[first - 1]))
        for (int k = 1; k <= end; ++k)
            x[k - 1] = dados.Amostras[k].TempoTotal;

    BreakpointCurve curve;
    curve.x = x;
    curve.y = y;
    curve.meanOfThree = true; // VE is the mean of the last three raw values
    curve.first = first - 1;
    curve.minimumPiece = std::max(2, int(std::ceil(MinimumPieceSeconds / period)));
    curve.minimumBetween = int(std::ceil(MinimumBetweenSeconds / period));
    // The surge of ventilation after each rise of the load repeats stage after stage.
    const std::vector<Stage> stages = Stages(dados, start, end);
    curve.correlationReach = int(std::ceil(std::max(CorrelationSeconds, TypicalSeconds(stages)) / period));
    curve.maximumSpread = SpreadShare;
    const std::optional<Breakpoints> found = FindBreakpoints(curve);
    if (!found)
        return std::nullopt;
    return SuggestedThresholds{found->first + 1, found->second + 1};
}
