#include "stricttest.h"

#include <QRegularExpression>
#include <QTest>

void StrictTest::init()
{
    // Qt forgets the pattern after each test function, so it is set again before each one. The
    // offscreen platform's notes that it cannot raise a window or pass size hints to a window
    // manager say nothing about the program.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
}
