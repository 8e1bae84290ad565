#pragma once

#include "core/records.h"

#include <QString>
#include <functional>

// The countdowns before a test and before each stage change.

// Remaining time as both countdowns show it: above 60 seconds minutes and seconds ("01:05"),
// from 60 down to 1 "00:" and the seconds ("00:60", "00:05").
QString CountdownText(int seconds);

// One second of a countdown.
struct CountdownSecond
{
    int remaining = 0; // after the second
    QString text;      // what to show; empty once the countdown is over
    bool shortBeep = false;
    bool over = false; // remaining reached 0 or less
};
CountdownSecond NextSecond(int remaining);

// Counts one second of a countdown down: shows the time left and beeps short in its last five
// seconds. True once it is over (nothing shown then).
bool CountDownOneSecond(int& remaining, const std::function<void(const QString&)>& show);

// The next stage's load as the stage-change window shows it: the caption "Carga (km/h)" with
// Carga on the treadmill, "Carga (watts)" with Carga for a cycle protocol in watts, "Carga
// (kgfm)" with CargaKgfm otherwise; the value with two decimals.
struct StageLoad
{
    QString caption;
    QString value;
};
StageLoad StageLoadOf(const TProtocolo& protocolo, int estagio);
