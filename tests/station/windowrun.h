#pragma once

#include "evaluation/liveevaluation.h"
#include "evaluation/runfixture.h"
#include "station/liverunwindow.h"
#include "station/mainwindow.h"
#include "support/linkdevices.h"

#include <QTest>

// A live evaluation in the real main window (shown, without serial ports), its readings handed in
// by the test on virtual time. The station's paths must be installed first.
struct WindowRun
{
    WindowRun(QSize size, StandInDialogs& dialogs)
    {
        window.resize(size);
        window.show();
        // "Início..." lets the test start only with the Interface found.
        dialogs.onStart = [this] { window.SetSensorIcon(SensorInterface, SensorGreen); };
        evaluation.setDialogs(&dialogs);
        view.connectControls(evaluation);
    }

    bool exposed() { return QTest::qWaitForWindowExposed(&window); }

    station::TfrmPrincipal window{NoPorts()};
    VirtualClock clock;
    LiveGraph graph;
    LiveRunWindow view{window, graph};
    HandFedSource source;
    LiveEvaluation evaluation{window.dados(), window.protocolo(), view, graph, source, &clock};
};
