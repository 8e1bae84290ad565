#!/usr/bin/python3
"""Real breath-by-breath exercise tests, as references for the suggested thresholds.

Reads the six example tests of ../shared/realdata (laboratory metabolic carts: every breath's
time, VE, VO2, VCO2, mostly heart rate and the load), and for each one gives:

- its exercise phase and the protocol a station would have run (stages of speed and grade on
  the treadmill, watts on the cycle ergometer);
- the thresholds read from its gas exchange: the first by the V-slope method (the bend of VCO2
  on VO2), the respiratory compensation point by the bend of VE on VCO2, each cross-checked with
  the ventilatory equivalents (VE/VO2 and VE/VCO2 over time);
- the evaluation record the station would have kept at a sampling period of 10, 15 or 20 s.

  breathtests.py reference DATADIR           the table of references, with the cross-checks
  breathtests.py records DATADIR OUTDIR      one record file per test and period

Debian's interpreter (/usr/bin/python3) with python3-numpy and python3-openpyxl.
"""

import csv
import datetime
import math
import os
import sys

import numpy as np
import openpyxl

MPH = 1.609344  # km/h per mile an hour
PERIODS = (10, 15, 20)
# The station's ventilation sensor: litres per pulse of a usual calibration.
LITRES_PER_PULSE = 0.027
# Cycle loads a cart did not record are derived from VO2: 10.3 ml/min per watt above the cost of
# pedalling without load (the usual gain of VO2 on work rate in incremental cycling), stages
# rounded to 5 W.
VO2_PER_WATT = 10.3


class Test:
    """One breath-by-breath test: arrays over its breaths, the protocol as stages."""

    def __init__(self, name, ergometer, source):
        self.name = name
        self.ergometer = ergometer  # "E" treadmill, "C" cycle
        self.source = source
        self.mass = 70.0  # kg
        self.t = self.ve = self.vo2 = self.vco2 = self.hr = None  # s, l/min, ml/min, ml/min, bpm
        # (start in s, load, incline): km/h and % on the treadmill, W on the cycle.
        self.stages = []
        self.exercise_end = 0.0  # the last breath before recovery (or of the file)
        self.notes = []

    def load_at(self, seconds):
        """The stage in force at `seconds` (1-based number, load, incline)."""
        number, load, incline = 0, 0.0, 0.0
        for i, (start, l, inc) in enumerate(self.stages):
            if start <= seconds:
                number, load, incline = i + 1, l, inc
        return number, load, incline


# --- reading the files --------------------------------------------------------------------------


def clock_seconds(text):
    """'h:mm:ss', 'mm:ss', 'hh:mm:ss,z' or a time of day as seconds."""
    if isinstance(text, datetime.time):
        return text.hour * 3600 + text.minute * 60 + text.second + text.microsecond / 1e6
    parts = str(text).strip().replace(",", ".").split(":")
    seconds = 0.0
    for p in parts:
        seconds = seconds * 60 + float(p)
    return seconds


def number(value):
    try:
        return float(value)
    except (TypeError, ValueError):
        return math.nan


def body_mass(vo2, vo2_relative):
    """kg, from VO2 in ml/min and in ml/kg/min."""
    vo2 = np.asarray(vo2, float)
    relative = np.asarray(vo2_relative, float)
    usable = (relative > 0) & (vo2 > 0)
    return round(float(np.median(vo2[usable] / relative[usable])), 1)


def finish(test, t, ve, vo2, vco2, hr):
    t = np.asarray(t, float)
    order = np.argsort(t, kind="stable")
    test.t = t[order] - t[order][0]
    test.ve = np.asarray(ve, float)[order]
    test.vo2 = np.asarray(vo2, float)[order]
    test.vco2 = np.asarray(vco2, float)[order]
    test.hr = None if hr is None else np.asarray(hr, float)[order]
    return order, t[order][0]


def stages_from_setpoints(times, loads, inclines):
    """Stages where the set-points change (breath times already from the record's start)."""
    stages = []
    for t, l, i in zip(times, loads, inclines):
        if not stages or (l, i) != stages[-1][1:]:
            stages.append((round(float(t), 1), float(l), float(i)))
    return stages


def isotonic(values):
    """The non-decreasing sequence nearest to values in least squares (pool adjacent violators)."""
    blocks = []  # [mean, count]
    for v in values:
        blocks.append([v, 1])
        while len(blocks) > 1 and blocks[-2][0] > blocks[-1][0]:
            m2, c2 = blocks.pop()
            m1, c1 = blocks.pop()
            blocks.append([(m1 * c1 + m2 * c2) / (c1 + c2), c1 + c2])
    out = []
    for m, c in blocks:
        out += [m] * c
    return np.array(out)


def read_treadmill_1(path):
    # Tab-separated, names in the first line; "Ex Time" is blank before the exercise; speed in
    # mph, measured on the belt (it wanders around the set-point).
    test = Test("treadmill-1", "E", os.path.basename(path))
    rows = [r for r in csv.reader(open(path, newline=""), delimiter="\t")]
    names = [n.strip() for n in rows[0]]
    body = [r for r in rows[1:] if len(r) >= len(names) and r[0].strip()]
    col = {n: i for i, n in reversed(list(enumerate(names)))}
    t = [clock_seconds(r[col["Time"]]) for r in body]
    # Two columns are named VO2: ml/kg/min first, then ml/min.
    vo2_index = [i for i, n in enumerate(names) if n == "VO2"][1]
    vo2_relative = [number(r[col["VO2"]]) for r in body]
    vo2 = [number(r[vo2_index]) for r in body]
    order, _ = finish(test, t, [number(r[col["VE BTPS"]]) for r in body], vo2,
                      [number(r[col["VCO2"]]) for r in body], [number(r[col["HR"]]) for r in body])
    test.mass = body_mass(vo2, vo2_relative)
    speed = np.array([number(r[col["Speed"]]) for r in body])[order] * MPH
    grade = np.array([number(r[col["Grade"]]) for r in body])[order]
    started = np.array([bool(r[col["Ex Time"]].strip()) for r in body])[order]
    first = int(np.argmax(started))
    # The set-points of a ramp only rise: the belt's readings after it has come up to speed (the
    # first 10 s) made monotonic, to 0.1 km/h and 0.5 %, each stage at least 15 s.
    moving = test.t >= test.t[first] + 10
    speeds = np.round(isotonic(speed[moving]), 1)
    grades = np.round(isotonic(grade[moving]) * 2) / 2
    stages = [(0.0, 0.0, float(grade[0])), (float(test.t[first]), float(speeds[0]), float(grades[0]))]
    for when, s, g in zip(test.t[moving], speeds, grades):
        if (s, g) != stages[-1][1:] and when - stages[-1][0] >= 15:
            stages.append((float(when), float(s), float(g)))
    test.stages = stages
    test.exercise_end = float(test.t[-1])
    test.notes.append("speed read on the belt: stages from its rising trend")
    return test


def read_treadmill_2(path):
    test = Test("treadmill-2", "E", os.path.basename(path))
    rows = list(csv.DictReader(open(path, newline="")))
    t = [clock_seconds(r["time"]) for r in rows]
    vo2 = [number(r["vo2.1"]) for r in rows]
    order, _ = finish(test, t, [number(r["ve.btps"]) for r in rows], vo2,
                      [number(r["vco2"]) for r in rows], [number(r["heartrate"]) for r in rows])
    test.mass = body_mass(vo2, [number(r["vo2"]) for r in rows])
    speed = np.array([number(r["speed"]) for r in rows])[order] * MPH
    grade = np.array([number(r["grade"]) for r in rows])[order]
    # The last breath is taken with the belt stopped: the end of the test.
    moving = np.nonzero(speed > 0)[0]
    keep = moving[-1] + 1
    test.stages = stages_from_setpoints(test.t[:keep], np.round(speed[:keep], 1), grade[:keep])
    test.exercise_end = float(test.t[keep - 1])
    return test


def read_treadmill_3(path):
    # No heart rate; time in minutes; the protocol's set-points in fixed_speeds/fixed_grades.
    test = Test("treadmill-3", "E", os.path.basename(path))
    rows = list(csv.DictReader(open(path, newline="")))
    t = [number(r["time"]) * 60 for r in rows]
    vo2 = [number(r["vo2_abs"]) for r in rows]
    order, _ = finish(test, t, [number(r["ve.btps"]) for r in rows], vo2,
                      [number(r["vco2"]) for r in rows], None)
    test.mass = body_mass(vo2, [number(r["vo2"]) for r in rows])
    speed = np.array([number(r["fixed_speeds"]) for r in rows])[order] * MPH
    grade = np.array([number(r["fixed_grades"]) for r in rows])[order]
    test.stages = stages_from_setpoints(test.t, np.round(speed, 1), grade)
    test.exercise_end = float(test.t[-1])
    test.notes.append("no heart rate recorded")
    return test


def read_treadmill_4(path):
    test = Test("treadmill-4", "E", os.path.basename(path))
    sheet = openpyxl.load_workbook(path, read_only=True, data_only=True).worksheets[0]
    rows = list(sheet.iter_rows(values_only=True))
    col = {n: i for i, n in reversed(list(enumerate(rows[0])))}
    body = [r for r in rows[2:] if r[col["t"]] is not None and r[col["Phase"]] in ("REST", "EXERCISE", "RECOVERY")]
    t = [clock_seconds(r[col["t"]]) for r in body]
    vo2 = [number(r[col["VO2"]]) for r in body]
    order, _ = finish(test, t, [number(r[col["VE"]]) for r in body], vo2,
                      [number(r[col["VCO2"]]) for r in body], [number(r[col["HR"]]) for r in body])
    test.mass = body_mass(vo2, [number(r[col["VO2/Kg"]]) for r in body])
    phase = np.array([r[col["Phase"]] for r in body])[order]
    speed = np.array([number(r[col["Speed"]]) for r in body])[order] * MPH
    grade = np.array([number(r[col["Grade"]]) for r in body])[order]
    exercise = np.nonzero(phase == "EXERCISE")[0]
    # Recovery as the station records it: the evaluator types a walking load.
    recovery = np.nonzero(phase == "RECOVERY")[0]
    speed[recovery] = 0
    grade[recovery] = 0
    test.stages = stages_from_setpoints(test.t, np.round(speed, 1), grade)
    test.exercise_end = float(test.t[exercise[-1]])
    return test


def time_grid_mean(t, values, step, until=None):
    """Time-weighted means of a breath series over consecutive windows of `step` seconds: each
    breath's value holds from the breath before it to itself."""
    until = t[-1] if until is None else until
    begins = np.r_[t[0] - np.median(np.diff(t)), t[:-1]]
    cumulative = np.r_[0, np.cumsum(values * (t - begins))]
    edges = np.arange(0, until + step / 2, step)
    at = np.interp(edges, np.r_[begins[0], t], cumulative)
    return edges[1:], np.diff(at) / step


def lagged(values, tau, step):
    out = np.empty_like(values)
    a = math.exp(-step / tau)
    s = values[0]
    for i, v in enumerate(values):
        s = a * s + (1 - a) * v
        out[i] = s
    return out


def vo2_fit(grid, vo2, columns):
    """Least squares of VO2 on a level and `columns`; the misfit and the coefficients."""
    x = np.c_[np.ones_like(grid), *columns]
    beta, *_ = np.linalg.lstsq(x, vo2, rcond=None)
    e = vo2 - x @ beta
    return float(e @ e), beta


def watts(test, vo2):
    """The load that needs `vo2` ml/min: pedalling without load costs some 7 ml/kg/min (rest
    included), each watt VO2_PER_WATT more; to 5 W."""
    return max(0.0, 5.0 * round((vo2 - 7 * test.mass) / VO2_PER_WATT / 5))


# VO2 follows a change of load with a time constant of about 35 s.
VO2_TAU = 35.0
GRID = 2.0


def cycle_ramp(test):
    """A ramp after a warm-up, for a test that starts pedalling and whose cart kept no load: the
    warm-up's load and the ramp's start and rise read from VO2. The ramp becomes stages of 15 s."""
    grid, vo2 = time_grid_mean(test.t, test.vo2, GRID)
    best = None
    for rise in np.arange(60, grid[-1] * 0.75, 2):
        misfit, beta = vo2_fit(grid, vo2, [lagged(np.maximum(grid - rise, 0), VO2_TAU, GRID)])
        if best is None or misfit < best[0]:
            best = (misfit, rise, beta)
    _, rise, beta = best
    first = watts(test, beta[0])
    per_minute = 5 * round(beta[1] * 60 / VO2_PER_WATT / 5)
    stages = [(0.0, first, 0.0)]
    t, load = float(rise), first
    while t < test.t[-1]:
        t, load = t + 15, load + per_minute / 4
        stages.append((t, load, 0.0))
    test.stages = stages
    test.exercise_end = float(test.t[-1])
    test.notes.append(f"no load recorded: warm-up at {first:.0f} W, ramp of {per_minute} W/min from "
                      f"{rise:.0f} s (read from VO2)")


def cycle_steps(test, seconds):
    """Stages of `seconds` after a rest, for a test whose cart kept no load: the start of the
    exercise, the first load, the increment and where the stages change, read from VO2."""
    grid, vo2 = time_grid_mean(test.t, test.vo2, GRID)
    best = None
    for onset in np.arange(30, grid[-1] * 0.4, 2):
        on = lagged((grid >= onset).astype(float), VO2_TAU, GRID)
        for shift in np.arange(0, seconds, 4):
            steps = np.where(grid < onset + shift, 0, np.floor((grid - onset - shift) / seconds) + 1)
            misfit, beta = vo2_fit(grid, vo2, [on, lagged(steps, VO2_TAU, GRID)])
            if best is None or misfit < best[0]:
                best = (misfit, onset, shift, beta)
    _, onset, shift, beta = best
    first = watts(test, beta[0] + beta[1])
    increment = 5.0 * round(beta[2] / VO2_PER_WATT / 5)
    stages = [(0.0, 0.0, 0.0), (float(onset), first, 0.0)]
    t, load = float(onset + shift), first
    while t < test.t[-1]:
        load += increment
        stages.append((t, load, 0.0))
        t += seconds
    test.stages = stages
    test.exercise_end = float(test.t[-1])
    test.notes.append(f"no load recorded: {first:.0f} W from {onset:.0f} s, then {increment:+.0f} W "
                      f"every {seconds} s (read from VO2)")


def read_cycle_ramp_1(path):
    # The breath table starts at column J with names and units in rows 1-2; Load1 is empty.
    test = Test("cycle-ramp-1", "C", os.path.basename(path))
    sheet = openpyxl.load_workbook(path, read_only=True, data_only=True).worksheets[0]
    rows = list(sheet.iter_rows(values_only=True))
    col = {n: i for i, n in reversed(list(enumerate(rows[0]))) if i >= 9}
    body = [r for r in rows[3:] if r[col["t"]] not in (None, "")]
    t = [clock_seconds(r[col["t"]]) for r in body]
    vo2 = [number(r[col["VO2"]]) for r in body]
    finish(test, t, [number(r[col["VE"]]) for r in body], vo2, [number(r[col["VCO2"]]) for r in body],
           [number(r[col["HR"]]) for r in body])
    test.mass = body_mass(vo2, [number(r[col["VO2/Kg"]]) for r in body])
    cycle_ramp(test)
    return test


def read_cycle_steps_1(path):
    # The breath table starts under its own header row ("t", then units); the column "W" holds
    # energy in kcal, not watts: the cart kept no load.
    test = Test("cycle-steps-1", "C", os.path.basename(path))
    sheet = openpyxl.load_workbook(path, read_only=True, data_only=True).worksheets[0]
    rows = list(sheet.iter_rows(values_only=True))
    head = next(i for i, r in enumerate(rows) if r[0] == "t")
    col = {n: i for i, n in reversed(list(enumerate(rows[head])))}
    body = [r for r in rows[head + 2:] if r[0] not in (None, "")]
    t = [clock_seconds(r[0]) for r in body]
    vo2 = [number(r[col["V'O2 (STPD)"]]) * 1000 for r in body]
    finish(test, t, [number(r[col["V'E (BTPS)"]]) for r in body], vo2,
           [number(r[col["V'CO2"]]) * 1000 for r in body], [number(r[col["HF"]]) for r in body])
    test.mass = body_mass(vo2, [number(r[col["V'O2/kg"]]) for r in body])
    cycle_steps(test, 150)
    return test


# --- the reference thresholds ----------------------------------------------------------------


def cost(test, load, incline):
    """What a stage demands, to compare stages: the station's VO2 of the load (without its drift
    over time); the mass does not change the order of cycle loads."""
    if test.ergometer == "C":
        return load
    return (load ** 3 * 0.000525542 + load * 3.163 + 2.209) * 0.85 + incline * 1.4 if load > 0 else 0.0


def graded_start(test):
    """Where the graded part begins: the start of the first loaded stage after which the load
    never falls before the end of the exercise."""
    stages = [s for s in test.stages if s[0] <= test.exercise_end]
    start = None
    for i, (t, load, incline) in enumerate(stages):
        c = cost(test, load, incline)
        if c <= 0:
            start = None
            continue
        if start is None or c < cost(test, *stages[i - 1][1:]):
            start = t
    return start


def clean_breaths(test):
    """The breaths to use: positive values, and none that lies more than 4 local standard
    deviations from the median of its 9 neighbours in VE, VO2 or VCO2 (coughs, swallows, sighs)."""
    keep = (test.ve > 0) & (test.vo2 > 0) & (test.vco2 > 0)
    for series in (test.ve, test.vo2, test.vco2):
        n = len(series)
        for i in range(n):
            window = series[max(0, i - 4):min(n, i + 5)]
            median = np.median(window)
            spread = 1.4826 * np.median(np.abs(window - median))
            if spread > 0 and abs(series[i] - median) > 4 * spread:
                keep[i] = False
    return keep


# What a join must gain, in units of the misfit of one point, to count as clear (10-s means are
# not independent: their neighbours share breaths and breathing patterns).
CLEAR_F = 4.0


class Hinge:
    """The continuous two-piece line of least squares through (x, y) that steepens at its join,
    each piece at least a tenth of the points and six of them: the join, the slopes on either
    side, and how much better than one straight line it fits (the F statistic of the join). A
    join is clear when it fits at least CLEAR_F times better than the misfit of one point, and
    its slope grows by least_change at least."""

    def __init__(self, x, y, least_change=0.0):
        self.least_change = least_change
        order = np.argsort(x, kind="stable")
        x, y = x[order], y[order]
        n = len(x)
        self.join = None
        self.slopes = (math.nan, math.nan)
        self.f = 0.0
        if n < 12:
            return
        line = np.c_[np.ones(n), x]
        beta, *_ = np.linalg.lstsq(line, y, rcond=None)
        straight = float(np.sum((y - line @ beta) ** 2))
        least = max(6, n // 10)
        best = None
        for j in range(least, n - least):
            a = np.c_[line, np.maximum(x - x[j], 0)]
            beta, *_ = np.linalg.lstsq(a, y, rcond=None)
            e = float(np.sum((y - a @ beta) ** 2))
            if beta[2] > 0 and (best is None or e < best[0]):
                best = (e, float(x[j]), (float(beta[1]), float(beta[1] + beta[2])))
        if best is not None:
            self.join, self.slopes = best[1], best[2]
            self.f = (straight - best[0]) / (best[0] / (n - 3)) if best[0] > 0 else math.inf

    def clear(self):
        return self.join is not None and self.f >= CLEAR_F and self.slopes[1] - self.slopes[0] >= self.least_change

    def when(self, times, along):
        """The time of a clear join, where `along` (the fitted abscissa over time) reaches it."""
        return crossing(times, along, self.join) if self.clear() else None


def crossing(times, values, level):
    """When a series that rises over time (made monotonic) first reaches `level`."""
    rising = isotonic(values)
    above = np.nonzero(rising >= level)[0]
    if len(above) == 0:
        return float(times[-1])
    i = above[0]
    if i == 0 or rising[i] == rising[i - 1]:
        return float(times[i])
    return float(np.interp(level, rising[i - 1:i + 1], times[i - 1:i + 1]))


def heart_rate_at(test, seconds):
    if test.hr is None or not np.isfinite(test.hr).any():
        return None
    usable = np.isfinite(test.hr) & (test.hr > 0)
    t, hr = test.t[usable], test.hr[usable]
    near = np.abs(t - seconds) <= 10
    return float(np.median(hr[near])) if near.any() else float(np.interp(seconds, t, hr))


class Reference:
    """The thresholds of one test in seconds from the record's start, with the cross-checks."""

    def __init__(self, test):
        keep = clean_breaths(test)
        t = test.t[keep]
        self.graded_start = graded_start(test)
        begin = self.graded_start + 120
        grid, ve = time_grid_mean(t, test.ve[keep], 10, test.exercise_end)
        _, vo2 = time_grid_mean(t, test.vo2[keep], 10, test.exercise_end)
        _, vco2 = time_grid_mean(t, test.vco2[keep], 10, test.exercise_end)
        w = grid >= begin
        middle = grid[w] - 5  # each mean belongs to the middle of its 10 s
        ve, vo2, vco2 = ve[w], vo2[w], vco2[w]

        # The first threshold by V-slope: VCO2 steepens on VO2, by at least 0.1 (Beaver,
        # Wasserman & Whipp 1986).
        self.vt1_fit = Hinge(vo2, vco2, least_change=0.1)
        self.vt1 = self.vt1_fit.when(middle, vo2)
        # The respiratory compensation point above it: VE, which follows VCO2 up to there,
        # steepens on VCO2.
        above = middle >= (self.vt1 if self.vt1 is not None else middle[0])
        self.rcp_fit = Hinge(vco2[above], ve[above])
        self.rcp = self.rcp_fit.when(middle[above], vco2[above])
        # The equivalents over time: VE/VO2 starts rising at the first threshold (VE/VCO2 not
        # yet), VE/VCO2 at the compensation point.
        below = middle <= (self.rcp if self.rcp is not None else middle[-1])
        self.vt1_equivalents = Hinge(middle[below], (ve / vo2)[below]).when(middle[below], middle[below])
        self.rcp_equivalents = Hinge(middle[above], (ve / vco2)[above]).when(middle[above], middle[above])
        self.vt1_hr = None if self.vt1 is None else heart_rate_at(test, self.vt1)
        self.rcp_hr = None if self.rcp is None else heart_rate_at(test, self.rcp)


READERS = {
    "treadmill-1.txt": read_treadmill_1,
    "treadmill-2.csv": read_treadmill_2,
    "treadmill-3.csv": read_treadmill_3,
    "treadmill-4.xlsx": read_treadmill_4,
    "cycle-ramp-1.xlsx": read_cycle_ramp_1,
    "cycle-steps-1.xlsx": read_cycle_steps_1,
}


def read_all(folder):
    return [reader(os.path.join(folder, name)) for name, reader in READERS.items()]


# --- the station's record ---------------------------------------------------------------------


def heart_rate_held(test, seconds):
    """The heart rate the station shows at `seconds`: the last one received (0: none)."""
    if test.hr is None:
        return 0
    usable = np.nonzero((test.t <= seconds) & np.isfinite(test.hr) & (test.hr > 0))[0]
    return int(round(test.hr[usable[-1]])) if len(usable) else 0


def record_rows(test, period):
    """The samples the station keeps at a sampling period: time at the end of the sample, stage,
    load and incline in force then, the raw ventilation (the pulses its sensor counts over the
    sample, the breaths' volume, at LITRES_PER_PULSE) and the heart rate."""
    ends, ventilation = time_grid_mean(test.t, test.ve, period)
    rows = []
    pulses_left = 0.0
    for k, (end, ve) in enumerate(zip(ends, ventilation), start=1):
        pulses_left += ve * period / 60 / LITRES_PER_PULSE
        pulses = math.floor(pulses_left)
        pulses_left -= pulses
        stage, load, incline = test.load_at(end)
        rows.append((k, int(round(end)), stage, load, incline,
                     round(pulses * LITRES_PER_PULSE * 60 / period, 4), heart_rate_held(test, end)))
    return rows


def write_record(test, reference, period, folder):
    recovery = 0
    if test.exercise_end < test.t[-1]:
        recovery = int(test.exercise_end // period) + 1
    path = os.path.join(folder, f"{test.name}-T{period}.csv")

    def threshold(seconds, heart_rate):
        return "" if seconds is None else f"{seconds:.0f},{0 if heart_rate is None else round(heart_rate)}"

    with open(path, "w", newline="") as out:
        out.write(f"# {test.name}: the station's record of {test.source}, a breath-by-breath test of the\n"
                  "# example data of the R packages gasExchangeR and whippr (MIT licences: LICENSE-*.md),\n"
                  "# made by tools/breathtests/breathtests.py. Reference thresholds from the gas exchange:\n"
                  "# seconds from the start, heart rate (0: none recorded).\n")
        for note in test.notes:
            out.write(f"# {note}\n")
        out.write(f"test={test.name}\nergometer={test.ergometer}\nperiod={period}\nmass={test.mass}\n"
                  f"recovery={recovery}\n"
                  f"limiar1={threshold(reference.vt1, reference.vt1_hr)}\n"
                  f"limiar2={threshold(reference.rcp, reference.rcp_hr)}\n")
        rows = csv.writer(out, lineterminator="\n")
        rows.writerow(["SeqAmostra", "TempoTotal", "Estagio", "Carga", "Inclinacao", "VEBruto", "FC"])
        for row in record_rows(test, period):
            if recovery and row[0] > recovery + 180 // period:
                break  # three minutes of recovery are enough
            rows.writerow(row)
    return path


def seconds_text(value):
    return "    -" if value is None else f"{value:5.0f}"


def report(tests):
    """The table of references, one line a test, with where the methods disagree."""
    print("test           graded   end | VT1 V-slope  VE/VO2 (bpm) | RCP VE-VCO2  VE/VCO2 (bpm) | disagreements")
    for test in tests:
        r = Reference(test)
        notes = []
        for name, main, check in (("VT1", r.vt1, r.vt1_equivalents), ("RCP", r.rcp, r.rcp_equivalents)):
            if main is None or check is None:
                if main is not None or check is not None:
                    notes.append(f"{name} found by one method only")
            elif abs(main - check) > 45:
                notes.append(f"{name} {check - main:+.0f} s by the equivalents")
        hr = lambda v: "  -" if v is None else f"{v:3.0f}"
        print(f"{test.name:14s} {r.graded_start:5.0f} {test.exercise_end:5.0f} |"
              f"       {seconds_text(r.vt1)}   {seconds_text(r.vt1_equivalents)} ({hr(r.vt1_hr)}) |"
              f"       {seconds_text(r.rcp)}   {seconds_text(r.rcp_equivalents)} ({hr(r.rcp_hr)}) | "
              + "; ".join(notes + test.notes))


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "reference":
        report(read_all(arguments[1]))
    elif len(arguments) == 3 and arguments[0] == "records":
        os.makedirs(arguments[2], exist_ok=True)
        for test in read_all(arguments[1]):
            reference = Reference(test)
            for period in PERIODS:
                print(write_record(test, reference, period, arguments[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
