#include "station/sensoricongroup.h"

#include "ui/pictures.h"

SensorIconGroup::SensorIconGroup(int group, QWidget* parent) : QLabel(parent), m_group(group)
{
    setObjectName(group == SensorInterface ? QStringLiteral("imStatusInterface")
                                           : QStringLiteral("imStatusFC"));
    setFixedSize(28, 28);
    setAlignment(Qt::AlignCenter);
    setToolTipDuration(HintDurationMs);
}

void SensorIconGroup::showIcons(const SensorIcons& icons)
{
    const int code = icons.code(m_group);
    setPixmap(ui::SensorPicture(m_group, code));
    setToolTip(SensorHint(m_group, code, icons.redHint));
}
