#pragma once

#include "store/outcome.h"

#include <QString>
#include <functional>

// Where long database operations report how far they are. The station's progress window
// implements it; without one, progress goes nowhere.
class ProgressReporter
{
public:
    virtual ~ProgressReporter() = default;

    virtual void setCaption(const QString& caption) = 0;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual void showProgress() = 0;
    virtual void closeProgress() = 0;
    // Keeps the last state on screen for a moment before the window closes.
    virtual void hold(int milliseconds) = 0;
};

class NoProgress final : public ProgressReporter
{
public:
    void setCaption(const QString&) override {}
    void setRange(int, int) override {}
    void setPosition(int) override {}
    void showProgress() override {}
    void closeProgress() override {}
    void hold(int) override {}
};

// Runs one data-module operation with the progress window shown: the caption, the range 0 to
// steps at 0, the operation, the full range, and the window closed again.
inline Outcome WithProgress(ProgressReporter& progress, const QString& caption, int steps,
                            const std::function<Outcome()>& operation)
{
    progress.setCaption(caption);
    progress.setRange(0, steps);
    progress.setPosition(0);
    progress.showProgress();
    const Outcome outcome = operation();
    progress.setPosition(steps);
    progress.closeProgress();
    return outcome;
}
