#pragma once

#include "core/records.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <optional>

// A real test as the station would have kept it: the record file that tools/breathtests makes
// from a breath-by-breath test of a metabolic cart, with the thresholds its gas exchange shows,
// so that whatever suggests them can be checked against real breathing.
struct RecordedTest
{
    struct Sample
    {
        int tempoTotal = 0; // s, at the end of the sample
        int estagio = 0;
        double carga = 0; // km/h or W
        double inclinacao = 0;
        double veBruto = 0; // l/min
        int fc = 0;         // bpm, 0 when none was recorded
    };

    QString name;
    char ergometer = 'E'; // "E" treadmill, "C" cycle ergometer
    int samplingPeriod = 0;
    double mass = 0;       // kg
    int recoveryStart = 0; // the first sample of recovery, 0 when the test has none
    // The thresholds read from the gas exchange: seconds from the start (negative: none) and the
    // heart rate there (0: none recorded).
    std::array<double, 2> thresholdSeconds{-1, -1};
    std::array<int, 2> thresholdHeartRate{0, 0};
    QList<Sample> samples;

    // The record of the test as the station forms it from its samples (VE the mean of the last
    // three raw values, VO2 from the load), FCMaxAtingida set.
    std::unique_ptr<TDados> record() const;
};

// Reads a record file; none (with the reason in error) when the file is not one.
std::optional<RecordedTest> ReadRecordedTest(const QString& path, QString* error = nullptr);
