// The breakpoints are found as in the ventilatory-threshold literature: ventilation over the
// exercise is fitted by three straight pieces joined end to end (a continuous piecewise-linear
// least-squares fit, Hudson 1966, J Am Stat Assoc 61:1097), the joins searched over every pair
// of positions with a minimum length for each piece; the two joins are the thresholds. This is
// the segmented regression of ventilation of Orr, Green, Hughson & Bennett (1982, J Appl Physiol
// 52:1349), extended to the two breakpoints as in the three-segment model compared by Santos &
// Giannella-Neto (2004, Eur J Appl Physiol 93:315).
//
// Speed: with running sums of 1, x, x², y and xy from each position to the end, every fit is a
// 4 x 4 system built in constant time. Short curves are searched pair by pair; long ones on a
// coarse grid first and then ever finer around the best few pairs.

#include "core/ventilatorythresholds.h"

#include <algorithm>
#include <array>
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
// A join must remove at least this many times the misfit one value leaves around the fit (the
// values are a running mean of three, so neighbouring misfits are alike and count less).
constexpr double MinimumGain = 30;
// The first minute of a test belongs to the body settling into the exercise.
constexpr int SettlingSeconds = 60;

// Least squares of values at x = i / (n - 1) against 1, x and one "hinge" per join: a line that
// is 0 up to the join and rises from it, (x - join)+. Joins may lie between positions. When the
// values are running means of the last three (meanOfThree), each hinge is taken through the same
// mean: a hinge one step later, with what the mean makes of the bend at the two positions after
// the join added.
class SegmentFit
{
public:
    SegmentFit(std::span<const double> values, bool meanOfThree)
        : m_n(int(values.size())), m_step(m_n > 1 ? 1.0 / (m_n - 1) : 1.0), m_meanOfThree(meanOfThree),
          m_c(m_n + 1), m_x(m_n + 1), m_xx(m_n + 1), m_y(m_n + 1), m_xy(m_n + 1), m_values(m_n)
    {
        double mean = 0;
        for (double v : values)
            mean += v;
        mean /= std::max(m_n, 1);
        // Sums from position i to the end.
        for (int i = m_n - 1; i >= 0; --i) {
            const double x = i * m_step;
            const double y = values[i] - mean;
            m_values[i] = y;
            m_c[i] = m_c[i + 1] + 1;
            m_x[i] = m_x[i + 1] + x;
            m_xx[i] = m_xx[i + 1] + x * x;
            m_y[i] = m_y[i + 1] + y;
            m_xy[i] = m_xy[i + 1] + x * y;
            m_yy += y * y;
            m_xxx += x * x * x;
            m_xxxx += x * x * x * x;
            m_xxy += x * x * y;
        }
    }

    double total() const { return m_yy; }

    // The misfit with joins at a < b (positions); coefficients into beta: level, slope, and the
    // change of slope at a and at b. Infinite when the system is singular.
    double withJoins(double a, double b, std::array<double, 4>* beta = nullptr) const
    {
        const Hinge ha = hinge(a);
        const Hinge hb = hinge(b);
        const double both = products(ha, hb);
        const double g[4][4] = {
            {m_c[0], m_x[0], ha.sum, hb.sum},
            {m_x[0], m_xx[0], ha.xSum, hb.xSum},
            {ha.sum, ha.xSum, ha.squares, both},
            {hb.sum, hb.xSum, both, hb.squares},
        };
        const double r[4] = {m_y[0], m_xy[0], ha.ySum, hb.ySum};
        return solve<4>(g, r, beta ? beta->data() : nullptr);
    }

    // The misfit with the single join at a.
    double withJoin(double a) const
    {
        const Hinge h = hinge(a);
        const double g[3][3] = {
            {m_c[0], m_x[0], h.sum}, {m_x[0], m_xx[0], h.xSum}, {h.sum, h.xSum, h.squares}};
        const double r[3] = {m_y[0], m_xy[0], h.ySum};
        return solve<3>(g, r, nullptr);
    }

    // The misfit of a parabola: a smooth bend, without breakpoints.
    double parabola() const
    {
        const double g[3][3] = {
            {m_c[0], m_x[0], m_xx[0]}, {m_x[0], m_xx[0], m_xxx}, {m_xx[0], m_xxx, m_xxxx}};
        const double r[3] = {m_y[0], m_xy[0], m_xxy};
        return solve<3>(g, r, nullptr);
    }

private:
    // A line rising from 0 at x = t, counted from position `from` on, plus `extra` at up to two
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
        const int j = int(std::floor(join));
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
            h.t = join * m_step;
        }
        h.from = std::clamp(h.from, 0, m_n);
        h.sum = m_x[h.from] - h.t * m_c[h.from];
        h.xSum = m_xx[h.from] - h.t * m_x[h.from];
        h.ySum = m_xy[h.from] - h.t * m_y[h.from];
        for (int p = 0; p < h.points; ++p) {
            h.sum += h.extra[p];
            h.xSum += h.extra[p] * h.point[p] * m_step;
            h.ySum += h.extra[p] * m_values[h.point[p]];
        }
        h.squares = products(h, h);
        return h;
    }

    double line(const Hinge& h, int i) const { return i >= h.from ? i * m_step - h.t : 0; }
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

    // Cholesky of the normal equations; the misfit is the total less what the fit explains.
    template <int P> double solve(const double (&g)[P][P], const double (&r)[P], double* beta) const
    {
        double l[P][P] = {};
        for (int i = 0; i < P; ++i) {
            for (int j = 0; j <= i; ++j) {
                double s = g[i][j];
                for (int k = 0; k < j; ++k)
                    s -= l[i][k] * l[j][k];
                if (i == j) {
                    if (!(s > 1e-12 * g[i][i]))
                        return std::numeric_limits<double>::infinity();
                    l[i][i] = std::sqrt(s);
                } else {
                    l[i][j] = s / l[j][j];
                }
            }
        }
        double z[P];
        for (int i = 0; i < P; ++i) {
            double s = r[i];
            for (int k = 0; k < i; ++k)
                s -= l[i][k] * z[k];
            z[i] = s / l[i][i];
        }
        double explained = 0;
        for (int i = 0; i < P; ++i)
            explained += z[i] * z[i];
        if (beta) {
            for (int i = P - 1; i >= 0; --i) {
                double s = z[i];
                for (int k = i + 1; k < P; ++k)
                    s -= l[k][i] * beta[k];
                beta[i] = s / l[i][i];
            }
        }
        return std::max(0.0, m_yy - explained);
    }

    int m_n;
    double m_step;
    bool m_meanOfThree;
    std::vector<double> m_c, m_x, m_xx, m_y, m_xy, m_values;
    double m_yy = 0;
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

    Pair at(double a, double b) const { return {a, b, fit.withJoins(a, b)}; }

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

    // The best single join within `reach` of `centre`.
    double single(double centre, double reach) const
    {
        double best = std::numeric_limits<double>::infinity();
        for (double a = std::max(1.0, centre - reach); a <= std::min(n - 2.0, centre + reach) + 1e-9;
             a += FineStep)
            best = std::min(best, fit.withJoin(a));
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

} // namespace

std::optional<Breakpoints> FindBreakpoints(std::span<const double> values, int minimumSegment,
                                           bool meanOfThree)
{
    const int n = int(values.size());
    const int minimum = std::max(1, minimumSegment);
    if (n - 1 < 3 * minimum || n < 6)
        return std::nullopt;
    const SegmentFit fit(values, meanOfThree);
    const PairSearch search{fit, n, minimum};
    const Pair best = BestPair(search);
    std::array<double, 4> beta{};
    const double misfit = fit.withJoins(best.a, best.b, &beta);
    if (!std::isfinite(misfit) || !(beta[2] > 0) || !(beta[3] > 0))
        return std::nullopt;
    // What each join adds over the fit with the other one alone, placed anew close by (a single
    // sharp bend would otherwise pass for two joins on either side of it).
    const double withoutFirst = search.single(best.b, 2);
    const double withoutSecond = search.single(best.a, 2);
    const double gain = std::min({withoutFirst, withoutSecond, fit.parabola()}) - misfit;
    const double negligible = 1e-9 * (fit.total() + 1e-9);
    if (!(gain > negligible))
        return std::nullopt;
    // An exact curve leaves no misfit: its joins are as clear as they get.
    if (misfit > negligible && gain < MinimumGain * misfit / (n - 4))
        return std::nullopt;
    const double confidence =
        std::min((withoutFirst - misfit) / withoutFirst, (withoutSecond - misfit) / withoutSecond);
    return Breakpoints{int(std::lround(best.a)), int(std::lround(best.b)), confidence};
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

std::optional<SuggestedThresholds> SuggestThresholds(const TDados& dados, int recoveryStart)
{
    const int end = ExerciseEnd(dados, recoveryStart);
    // The exercise starts with the first load (before it the person rests), and the body needs
    // a while to settle into it. The first samples' VE is also a mean over samples before the
    // test (none), so it starts low.
    int start = 1;
    while (start < end && !(LoadOf(dados.Amostras[start]) > 0))
        ++start;
    if (start == end)
        start = 1;
    const int settled = dados.Amostras[start - 1].TempoTotal + SettlingSeconds;
    int first = std::max(start, 3);
    while (first < end && dados.Amostras[first].TempoTotal <= settled)
        ++first;
    if (end - first + 1 < 6)
        return std::nullopt;
    std::vector<double> values;
    values.reserve(end - first + 1);
    for (int k = first; k <= end; ++k)
        values.push_back(dados.Amostras[k].VE);
    const int minimum = std::max(3, int(values.size()) / 20);
    // VE is the mean of the last three raw values (so a break shows in it rounded, a sample late).
    const std::optional<Breakpoints> found = FindBreakpoints(values, minimum, true);
    if (!found)
        return std::nullopt;
    const auto sample = [&](int index) { return std::max(1, first + index); };
    return SuggestedThresholds{sample(found->first), sample(found->second), found->confidence};
}
