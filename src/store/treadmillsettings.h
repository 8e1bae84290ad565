#pragma once

#include "core/treadmill.h"

#include <QString>

// The "[Esteira]" section of the station's configuration file. Absent keys give the defaults
// (no port: no treadmill is driven); a key that is present is read strictly, with the decimal
// comma, and a value that is not a number or out of its range is a problem, never a default.
struct TreadmillSettingsRead
{
    TreadmillSettings settings;
    QString problem; // empty when every key read well
};

TreadmillSettingsRead ReadTreadmillSettings(const QString& configFile);
// Writes every key; false when the file could not be written (it is then left as it was).
bool WriteTreadmillSettings(const QString& configFile, const TreadmillSettings& settings);
