#pragma once

#include <QString>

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
