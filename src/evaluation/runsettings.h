#pragma once

#include "graphs/graphsetups.h"

class StationSettings;

// What an evaluation run reads of the station's settings when it is set up.
struct RunSettings
{
    int samplingPeriod = 10;        // "TempoAmostragem", T in seconds
    int countdown = 0;              // "TempoRegressivo", seconds; 0 for none
    bool heartRateAutomatic = true; // "AquisicaoFC": from the receiver, or typed by hand
    bool meanHeartRate = false;     // "AquisicaoFCMed" as the station last read it
    bool heartRateLog = false;      // "LogFCFCMed" as the station last read it
    bool thirtySecondLine = false;  // "ExibirFC30s"
    double ic = 0.027;              // "IC", litres per ventilation pulse
    LiveGraphCurves curves;         // "GraficoVE" ... "GraficoVO2"

    // The mean heart rate and the log follow what the station read at its start and after the
    // parameters dialog, not the file as it stands now.
    static RunSettings Read(const StationSettings& settings, bool meanHeartRate, bool heartRateLog);

    // Samples per minute: 60 div T.
    int samplesPerMinute() const { return 60 / samplingPeriod; }
};
