#pragma once

#include <QString>

class QWidget;

// Shows the window and checks that every visible control lies inside it and every caption fits
// its label or button (a failed check fails the running test). With AERION_SHOTS_DIR set, the
// window is also saved there as name.png (run under a real display, such as xvfb-run, to see
// the platform's look).
void CheckAndSaveWindow(QWidget& window, const QString& name);
