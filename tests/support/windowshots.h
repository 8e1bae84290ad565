#pragma once

#include <QString>

class QWidget;

// Shows the window and checks that every visible control lies inside it and every caption of a
// label or button fits. With AERION_SHOTS_DIR set, the window is also saved there as name.png
// (run under a real display, such as xvfb-run, to see the platform's look). Reports through
// QTest: call it from a test function and return when QTest::currentTestFailed().
void CheckLayoutAndSave(QWidget& window, const QString& name);
