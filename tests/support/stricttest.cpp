#include "stricttest.h"

#include <QRegularExpression>
#include <QTest>

void StrictTest::init()
{
    // Qt forgets the pattern after each test function, so it is set again before each one. What
    // the headless machine lacks says nothing about the program: the offscreen platform cannot
    // raise a window or pass size hints to a window manager, and there is no sound card.
    QTest::failOnWarning(QRegularExpression(
        QStringLiteral("^(?!This plugin does not support |PulseAudioService: |No audio device detected)")));
}
