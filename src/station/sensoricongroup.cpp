/*
 * Shows one toolbar status icon as a fixed 28-pixel square label: a sensor code chooses its
 * picture and hint, and SensorNone hides it.
 */
#include "station/sensoricongroup.h"

#include "ui/pictures.h"

SensorIconGroup::SensorIconGroup(int group, QWidget* parent) : QLabel(parent), m_group(group)
{
    // Any group other than the Interface or the treadmill gets the heart-rate icon's name.
    setObjectName(group == SensorInterface   ? QStringLiteral("imStatusInterface")
                  : group == SensorTreadmill ? QStringLiteral("imStatusEsteira")
                                             : QStringLiteral("imStatusFC"));
    setFixedSize(28, 28);
    setAlignment(Qt::AlignCenter);
    setToolTipDuration(HintDurationMs);
}

void SensorIconGroup::showIcons(const SensorIcons& icons)
{
    showCode(icons.code(m_group), icons.redHint);
}

void SensorIconGroup::showCode(int code, const QString& redHint)
{
    setVisible(code != SensorNone);
    setPixmap(ui::SensorPicture(m_group, code));
    setToolTip(SensorHint(m_group, code, redHint));
}
