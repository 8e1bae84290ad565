#pragma once

#include "core/records.h"

#include <QString>

// The treadmill the station drives through its controller board: the laboratory's settings (the
// "[Esteira]" section of aerion.conf) and the rules that keep every number sent to the board inside
// them.

// Where the incline's position is read: the S2 pulses added up, or the potentiometer.
enum class InclineSource { S2, Potentiometer };

struct TreadmillSettings
{
    QString serial;           // the board's port; empty: no treadmill is driven
    double divisoesKmh = 100; // set-point divisions per km/h
    InclineSource fonteInclinacao = InclineSource::S2;
    double multiplicadorInclinacao = 0.01; // incline percent per position unit
    double zeroInclinacao = 0;             // position at 0 %
    double multiplicadorVelocidade = 0.02; // km/h per motor pulse a second (S1)
    int velocidadeMotorInclinacao = 100;   // incline motor speed, 1 to 255
    double pausaInclinacao = 1;            // seconds the incline motor rests before it reverses
    double velocidadeMaxima = 16;          // km/h
    double inclinacaoMaxima = 15;          // %
    double velocidadeRecuperacao = 4;      // km/h
    double inclinacaoRecuperacao = 0;      // %

    bool driven() const { return !serial.isEmpty(); }
};

// The board's set-point runs from 0 to this many divisions.
inline constexpr int BoardMaxDivisions = 4000;
inline constexpr int MaxInclineMotorSpeed = 255;
inline constexpr double MaxInclinePauseSeconds = 60;

// Empty when every value is in its range; otherwise the message that says which is not.
QString TreadmillSettingsProblem(const TreadmillSettings& settings);

// Empty when every stage of a treadmill protocol (speed and grade) and the recovery stay within the
// laboratory's limits; otherwise the message that stops the test from starting.
QString TreadmillProtocolProblem(const TProtocolo& protocolo, const TreadmillSettings& settings);

// The incline's percent at a position, and the position of a percent.
double InclinePercent(double position, const TreadmillSettings& settings);
double InclinePosition(double percent, const TreadmillSettings& settings);
