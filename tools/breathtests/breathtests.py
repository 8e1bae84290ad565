#!/usr/bin/python3
"""Real breath-by-breath exercise tests, as references for the suggested thresholds.

Reads the six example tests of ../shared/realdata (laboratory metabolic carts: every breath's
time, VE, VO2, VCO2, mostly heart rate and the load), and for each one gives:

- its exercise phase and the protocol a station would have run (stages of speed and grade on
  the treadmill, watts on the cycle ergometer);
- the thresholds read from its gas exchange: the first by the V-slope method (the bend of VCO2
  on VO2), the respiratory compensation point by the bend of VE on VCO2, each cross-checked with
  the ventilatory equivalents, the excess CO2 and the end-tidal pressures over time (Reference);
- the evaluation record the station would have kept at a sampling period of 10, 15 or 20 s.

  breathtests.py reference DATADIR           the table of references, with the cross-checks
  breathtests.py records DATADIR OUTDIR      one record file per test and period
  breathtests.py plots DATADIR OUTDIR        one picture per test of what the references rest on

Debian's interpreter (/usr/bin/python3) with python3-numpy and python3-openpyxl; the pictures
with python3-matplotlib.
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
        self.peto2 = self.petco2 = None  # end-tidal pressures, mmHg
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


def finish(test, t, ve, vo2, vco2, hr, peto2, petco2):
    t = np.asarray(t, float)
    order = np.argsort(t, kind="stable")
    test.t = t[order] - t[order][0]
    test.ve = np.asarray(ve, float)[order]
    test.vo2 = np.asarray(vo2, float)[order]
    test.vco2 = np.asarray(vco2, float)[order]
    test.hr = None if hr is None else np.asarray(hr, float)[order]
    test.peto2 = np.asarray(peto2, float)[order]
    test.petco2 = np.asarray(petco2, float)[order]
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
                      [number(r[col["VCO2"]]) for r in body], [number(r[col["HR"]]) for r in body],
                      [number(r[col["PETO2"]]) for r in body], [number(r[col["PETCO2"]]) for r in body])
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
                      [number(r["vco2"]) for r in rows], [number(r["heartrate"]) for r in rows],
                      [number(r["peto2"]) for r in rows], [number(r["petco2"]) for r in rows])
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
                      [number(r["vco2"]) for r in rows], None,
                      [number(r["peto2"]) for r in rows], [number(r["petco2"]) for r in rows])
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
                      [number(r[col["VCO2"]]) for r in body], [number(r[col["HR"]]) for r in body],
                      [number(r[col["PetO2"]]) for r in body], [number(r[col["PetCO2"]]) for r in body])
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
           [number(r[col["HR"]]) for r in body], [number(r[col["PetO2"]]) for r in body],
           [number(r[col["PetCO2"]]) for r in body])
    test.mass = body_mass(vo2, [number(r[col["VO2/Kg"]]) for r in body])
    cycle_ramp(test)
    return test


# kcal a day in watts.
WATTS_PER_KCAL_A_DAY = 4184 / 86400


def read_cycle_steps_1(path):
    # The breath table starts under its own header row ("t", then units); the column "W" holds
    # energy in kcal, not watts. The cart kept the work rate as the gross efficiency "EFF" (%) of
    # the energy expenditure "EU" (kcal a day): their product gives the stages to a watt or so
    # (rest, 50 W, then 25 W more every 3 minutes).
    test = Test("cycle-steps-1", "C", os.path.basename(path))
    sheet = openpyxl.load_workbook(path, read_only=True, data_only=True).worksheets[0]
    rows = list(sheet.iter_rows(values_only=True))
    head = next(i for i, r in enumerate(rows) if r[0] == "t")
    col = {n: i for i, n in reversed(list(enumerate(rows[head])))}
    body = [r for r in rows[head + 2:] if r[0] not in (None, "")]
    t = [clock_seconds(r[0]) for r in body]
    vo2 = [number(r[col["V'O2 (STPD)"]]) * 1000 for r in body]
    order, _ = finish(test, t, [number(r[col["V'E (BTPS)"]]) for r in body], vo2,
                      [number(r[col["V'CO2"]]) * 1000 for r in body], [number(r[col["HF"]]) for r in body],
                      [number(r[col["PetO2"]]) for r in body], [number(r[col["PetCO2"]]) for r in body])
    test.mass = body_mass(vo2, [number(r[col["V'O2/kg"]]) for r in body])
    work = np.array([number(r[col["EFF"]]) / 100 * number(r[col["EU"]]) * WATTS_PER_KCAL_A_DAY
                     for r in body])[order]
    # Breaths without gas values carry no efficiency: the load in force before them.
    loads = []
    for w in work:
        loads.append(5.0 * round(w / 5) if np.isfinite(w) else (loads[-1] if loads else 0.0))
    test.stages = stages_from_setpoints(test.t, loads, [0.0] * len(loads))
    test.exercise_end = float(test.t[-1])
    return test


# --- the reference thresholds ----------------------------------------------------------------


def cost(test, load, incline):
    """What a stage demands, to compare stages: the station's VO2 of the load (without its drift
    over time); the mass does not change the order of cycle loads."""
    if test.ergometer == "C":
        return load
    return (load ** 3 * 0.000525542 + load * 3.163 + 2.209) * 0.85 + incline * 1.4 if load > 0 else 0.0


def graded_start(test):
    """Where the graded part begins: of the last stretch of loaded stages in which the load never
    falls before the end of the exercise, the start of the stage after the last one held long (a
    warm-up, a first constant stage: two minutes or more, and twice as long as the typical stage
    after it)."""
    stages = [s for s in test.stages if s[0] <= test.exercise_end]
    first = None
    for i, (t, load, incline) in enumerate(stages):
        c = cost(test, load, incline)
        if c <= 0:
            first = None
        elif first is None or c < cost(test, *stages[i - 1][1:]):
            first = i
    lengths = np.diff([s[0] for s in stages] + [test.exercise_end])
    start = first
    for i in range(first, len(stages) - 1):
        later = lengths[i + 1:-1]  # the last stage is cut short by the end of the test
        if len(later) and lengths[i] >= 120 and lengths[i] >= 2 * np.median(later):
            start = i + 1
    return stages[start][0]


def clean_breaths(test):
    """The breaths to use: positive values with a respiratory exchange ratio and an end-tidal CO2
    a breathing person can have, and none that lies more than 4 local standard deviations from
    the median of its 31 neighbours in VE, VO2 or VCO2, or with VE below half of it (coughs,
    swallows, sighs, breaths held)."""
    with np.errstate(divide="ignore", invalid="ignore"):
        ratio = test.vco2 / test.vo2
    keep = (test.ve > 0) & (test.vo2 > 0) & (test.vco2 > 0) & (ratio > 0.6) & (ratio < 1.6)
    keep &= ~((test.petco2 < 20) | (test.petco2 > 60))
    for series in (test.ve, test.vo2, test.vco2):
        n = len(series)
        for i in range(n):
            window = series[max(0, i - 15):min(n, i + 16)]
            median = np.median(window)
            spread = 1.4826 * np.median(np.abs(window - median))
            held = series is test.ve and series[i] < median / 2
            if (spread > 0 and abs(series[i] - median) > 4 * spread) or held:
                keep[i] = False
    return keep


def hinge(x, y, least, least_change=0.0, falling=False, after=-math.inf, least_ratio=None):
    """The join of the continuous two-piece line of least squares through (x, y) whose slope grows
    at it by least_change at least (and to least_ratio times itself, when given), each piece at
    least `least` points; None when there is none. With falling, the line whose slope falls at
    its join (a pressure that drops); with after, only joins beyond it."""
    order = np.argsort(x, kind="stable")
    x, y = x[order], (-1 if falling else 1) * y[order]
    n = len(x)
    line = np.c_[np.ones(n), x]
    best = None
    for j in range(least, n - least):
        if x[j] <= after:
            continue
        beta, *_ = np.linalg.lstsq(np.c_[line, np.maximum(x - x[j], 0)], y, rcond=None)
        misfit = float(np.sum((y - np.c_[line, np.maximum(x - x[j], 0)] @ beta) ** 2))
        steep = least_ratio is None or (beta[1] > 0 and beta[1] + beta[2] >= least_ratio * beta[1])
        if beta[2] > least_change and steep and (best is None or misfit < best[0]):
            best = (misfit, float(x[j]))
    return None if best is None else best[1]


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


# The first minutes of the graded part are left out: VCO2 follows a rise of the work more slowly
# than VO2 (CO2 goes into the body's stores first), which bends VCO2 on VO2 where there is no
# threshold (Beaver, Wasserman & Whipp 1986).
SETTLING = 120.0
# Means over 10 s of the breaths. The last seconds of the exercise are the stop, breathed out
# hard.
STEP = 10.0
STOP = 10.0
# Two methods agree when their thresholds are this close (s).
AGREE = 60.0
# Above the compensation point ventilation outgrows CO2 clearly: VE on VCO2 at least a quarter
# steeper (it often doubles); a gentler bend is the wandering of breathing.
RCP_STEEPENING = 1.25
# Between the two, ventilation follows CO2 for a minute at least (isocapnic buffering).
BUFFERING = 60.0


def mean_series(test, keep):
    """Each quantity as a mean over consecutive STEP seconds of the clean breaths, at the middle
    of its span."""
    out = {}
    for name in ("ve", "vo2", "vco2", "peto2", "petco2"):
        grid, out[name] = time_grid_mean(test.t[keep], getattr(test, name)[keep], STEP,
                                         test.exercise_end - STOP)
    out["t"] = grid - STEP / 2
    return out


def agreed(methods, pair, decisive):
    """The threshold that a method (the first) and its checks give, or None: the method's when a
    check agrees with it. When the method is `decisive` and finds a threshold that no check
    confirms, None. Otherwise the mean of the checks of `pair` (a name and a list of names) when
    the first of it and the nearest of the others agree."""
    values = list(methods.values())
    main, checks = values[0], [v for v in values[1:] if v is not None]
    if main is not None and (decisive or any(abs(c - main) <= AGREE for c in checks)):
        return main if any(abs(c - main) <= AGREE for c in checks) else None
    first, others = pair
    pivot = methods[first]
    near = [methods[o] for o in others if pivot is not None and methods[o] is not None
            and abs(methods[o] - pivot) <= AGREE]
    return None if not near else (pivot + min(near, key=lambda c: abs(c - pivot))) / 2


class Reference:
    """The thresholds of one test in seconds from the record's start, each by its gas-exchange
    method and by the cross-checks, found over the graded part after its first minutes:

    - the first (VT1): the bend of VCO2 on VO2 (V-slope: the slope grows by 0.1 at least, Beaver,
      Wasserman & Whipp 1986) over the data below the compensation point; checked with VE/VO2
      rising, with the excess CO2 (VCO2²/VO2 - VCO2, Gaskill et al. 2001), and with PETO2 rising;
    - the respiratory compensation point (RCP): the bend of VE on VCO2, where ventilation starts
      to outgrow CO2 (a quarter steeper at least); checked with VE/VCO2 rising and PETCO2 falling.

    The V-slope fit stops at the compensation point, which is searched from BUFFERING seconds past
    the first threshold (VE follows VCO2 in a straight line below it, so the whole graded part is
    fitted; the checks over time, from the first threshold on): the two are found in turn until
    they settle. A bend in the last minute of the exercise is none.

    A threshold stands when its method and at least one of its checks agree (within AGREE
    seconds): it is then the method's. The first threshold is the V-slope's (gas exchange defines
    it, the rest follows it): when the V-slope finds a bend that no check confirms, the test does
    not show it clearly; when the V-slope finds none, the excess CO2 (a V-slope over time) and
    VE/VO2 rising give it when they agree (their mean). The compensation point is ventilation
    outgrowing CO2: VE/VCO2 rising as PETCO2 falls give it when they agree and the bend of VE on
    VCO2 is not confirmed. Else the test does not show the threshold clearly."""

    def __init__(self, test):
        keep = clean_breaths(test)
        means = mean_series(test, keep)
        self.means = means
        self.graded_start = graded_start(test)
        least = 6
        begin = self.begin = self.graded_start + SETTLING
        end = test.exercise_end
        t, ve, vo2, vco2 = means["t"], means["ve"], means["vo2"], means["vco2"]
        used = t >= begin
        # Joins in VO2 or VCO2 become times where the 10-s means first reach them.
        along = means["t"] >= begin

        def when(join, quantity):
            if join is None:
                return None
            found = crossing(means["t"][along], means[quantity][along], join)
            return found if found <= end - 60 else None

        def over_time(values, part, falling=False, after=-math.inf):
            join = hinge(t[part], values[part], least, falling=falling, after=after)
            return join if join is not None and join <= end - 60 else None

        vt1 = rcp = None
        limit = end
        for _ in range(10):
            below = used & (t <= limit)
            vt1_next = when(hinge(vo2[below], vco2[below], least, least_change=0.1), "vo2")
            buffered = -math.inf if vt1_next is None else float(
                np.interp(vt1_next + BUFFERING, means["t"], means["vco2"]))
            rcp_next = when(hinge(vco2[used], ve[used], least, after=buffered, least_ratio=RCP_STEEPENING),
                            "vco2")
            limit_next = end if rcp_next is None else rcp_next
            settled = (vt1_next, rcp_next, limit_next) == (vt1, rcp, limit)
            vt1, rcp, limit = vt1_next, rcp_next, limit_next
            if settled:
                break
        below = used & (t <= limit)
        above = used & (t >= (begin if vt1 is None else vt1))
        buffered = begin if vt1 is None else vt1 + BUFFERING
        self.vt1_methods = {
            "V-slope": vt1,
            "VE/VO2": over_time(ve / vo2, below),
            "excess CO2": over_time(vco2 ** 2 / vo2 - vco2, below),
            "PETO2": over_time(means["peto2"], below),
        }
        self.rcp_methods = {
            "VE-VCO2": rcp,
            "VE/VCO2": over_time(ve / vco2, above, after=buffered),
            "PETCO2": over_time(means["petco2"], above, falling=True, after=buffered),
        }
        self.vt1 = agreed(self.vt1_methods, ("excess CO2", ["VE/VO2"]), decisive=True)
        self.rcp = agreed(self.rcp_methods, ("VE/VCO2", ["PETCO2"]), decisive=False)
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
    """The table of references, one line a threshold: each method, the reference and the heart
    rate there, and the methods that disagree with it."""
    print("test           graded  end | threshold: methods (s)                                "
          "| reference (bpm) | disagreements")
    for test in tests:
        r = Reference(test)
        for name, methods, value, hr in (("VT1", r.vt1_methods, r.vt1, r.vt1_hr),
                                         ("RCP", r.rcp_methods, r.rcp, r.rcp_hr)):
            found = "  ".join(f"{m} {seconds_text(v)}" for m, v in methods.items())
            notes = [f"{m} {v - value:+.0f} s" for m, v in methods.items()
                     if value is not None and v is not None and abs(v - value) > AGREE]
            if value is None:
                notes.append("no clear threshold")
            heart = "  -" if hr is None else f"{hr:3.0f}"
            head = f"{test.name:14s} {r.graded_start:5.0f} {test.exercise_end:5.0f}" if name == "VT1" else " " * 26
            print(f"{head} | {name}: {found:54s} | {seconds_text(value)} ({heart})     | " + "; ".join(notes))
        for note in test.notes:
            print(" " * 27 + "| " + note)


def plot(test, folder):
    """One picture of a test: VCO2 on VO2 and VE on VCO2 over the graded part after its first
    minutes (colour: time), the ventilatory equivalents and the end-tidal pressures over time,
    with each method's threshold (thin) and the references (thick)."""
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    r = Reference(test)
    m = r.means
    used = m["t"] >= r.begin
    figure, axes = plt.subplots(2, 2, figsize=(16, 11))
    for axis, (x, y, title) in zip(axes[0], (("vo2", "vco2", "VCO2 on VO2 (ml/min)"),
                                             ("vco2", "ve", "VE (l/min) on VCO2 (ml/min)"))):
        dots = axis.scatter(m[x][used], m[y][used], c=m["t"][used], s=12, cmap="viridis")
        figure.colorbar(dots, ax=axis, label="s")
        axis.set_title(f"{test.name}: {title}")
    late = m["t"] >= r.graded_start
    axes[1, 0].plot(m["t"][late], (m["ve"] / m["vo2"] * 1000)[late], "b.-", lw=0.6, label="VE/VO2")
    axes[1, 0].plot(m["t"][late], (m["ve"] / m["vco2"] * 1000)[late], "r.-", lw=0.6, label="VE/VCO2")
    axes[1, 0].set_title("ventilatory equivalents")
    axes[1, 1].plot(m["t"][late], m["peto2"][late], "b.-", lw=0.6, label="PETO2")
    twin = axes[1, 1].twinx()
    twin.plot(m["t"][late], m["petco2"][late], "r.-", lw=0.6, label="PETCO2")
    axes[1, 1].set_title("PETO2 (blue, left) and PETCO2 (red, right), mmHg")
    for axis in axes[1]:
        axis.axvspan(r.graded_start, r.begin, color="0.9")
        for methods, value, colour in ((r.vt1_methods, r.vt1, "orange"), (r.rcp_methods, r.rcp, "purple")):
            for found in methods.values():
                if found is not None:
                    axis.axvline(found, color=colour, lw=0.6, ls=":")
            if value is not None:
                axis.axvline(value, color=colour, lw=2)
        axis.set_xlabel("s")
    axes[1, 0].legend()
    for axis in axes.flat:
        axis.grid(alpha=0.3)
    figure.tight_layout()
    path = os.path.join(folder, f"{test.name}.png")
    figure.savefig(path, dpi=70)
    plt.close(figure)
    return path


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "reference":
        report(read_all(arguments[1]))
    elif len(arguments) == 3 and arguments[0] == "records":
        os.makedirs(arguments[2], exist_ok=True)
        for test in read_all(arguments[1]):
            reference = Reference(test)
            for period in PERIODS:
                print(write_record(test, reference, period, arguments[2]))
    elif len(arguments) == 3 and arguments[0] == "plots":
        os.makedirs(arguments[2], exist_ok=True)
        for test in read_all(arguments[1]):
            print(plot(test, arguments[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
