#pragma once

#include "core/treadmill.h"

#include <QString>

// The treadmill as an evaluation run drives it. The station gives its board link; tests record
// what the run asks.
class Treadmill
{
public:
    virtual ~Treadmill() = default;

    // Whether a board port is set: without one nothing is driven.
    virtual bool driven() const = 0;
    // Empty when the protocol can be run within the laboratory's limits (and the settings read
    // well); otherwise the message that stops the test from starting.
    virtual QString refusal(const TProtocolo& protocolo) const = 0;
    // Queued to the board: the belt to kmh, the incline to grade percent.
    virtual void drive(double kmh, double grade) = 0;
    // Queued to the board: speed 0, incline off, the stop frame.
    virtual void halt() = 0;
    // The recovery's speed and grade.
    virtual void recover() = 0;
};
