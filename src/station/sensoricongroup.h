#pragma once

#include "link/sensorstatus.h"

#include <QLabel>

// The toolbar's hints stay this long.
inline constexpr int HintDurationMs = 10000;

// One of the toolbar's status icons (the Interface's lamp or the heart-rate receiver's heart):
// the picture of its code, with the code's hint.
class SensorIconGroup : public QLabel
{
    Q_OBJECT
public:
    SensorIconGroup(int group, QWidget* parent = nullptr);

    void showIcons(const SensorIcons& icons);
    // The treadmill's icon, which has no place in SensorIcons: hidden for SensorNone.
    void showCode(int code, const QString& redHint = {});

private:
    int m_group;
};
