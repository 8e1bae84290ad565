/*
 * Gathers the run's settings from the station's settings once, at set-up; the mean heart-rate
 * curve is drawn only when both the heart-rate curve and the mean heart rate are on.
 */
#include "evaluation/runsettings.h"

#include "store/settings.h"

RunSettings RunSettings::Read(const StationSettings& settings, bool meanHeartRate, bool heartRateLog)
{
    RunSettings run;
    run.samplingPeriod = settings.tempoAmostragem();
    run.countdown = settings.tempoRegressivo();
    run.heartRateAutomatic = settings.aquisicaoFC();
    run.meanHeartRate = meanHeartRate;
    run.heartRateLog = heartRateLog;
    run.thirtySecondLine = settings.exibirFC30s();
    run.ic = settings.ic();
    run.curves = LiveGraphCurvesFrom(settings);
    run.curves.fcMed = run.curves.fc && meanHeartRate;
    return run;
}
