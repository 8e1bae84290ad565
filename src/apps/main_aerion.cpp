#include "apps/commandline.h"
#include "apps/terminationsignals.h"
#include "core/version.h"
#include "evaluation/liveevaluation.h"
#include "station/journalrecovery.h"
#include "station/mainwindow.h"
#include "station/stationstart.h"
#include "store/paths.h"
#include "ui/portuguese.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    if (const auto exitCode = AnswerCommandLine(
            argc, argv, QStringLiteral("Aerion 7.0: estação de testes de esforço."), FileVersionText()))
        return *exitCode;

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Aerion 7.0"));
    ui::InstallPortuguese(app);

    if (!InstallStationFolders(StationPaths::fromSystem()))
        return 1;
    StationInstance instance(Paths());
    if (!instance.acquire())
        return 1;

    station::TfrmPrincipal window(LinkDevices::systemDevices());
    if (!window.started())
        return 1;
    window.showMaximized();
    // The treadmill stops at the signal; the test in progress is still left to its evaluator.
    const TerminationSignals endOnSignal({[&window] { return window.mayCloseWindows(); },
                                          [&window] { return window.closeWithoutReminder(); },
                                          [&window] { window.evaluation().stopTreadmill(); }});
    // A test the last run left unfinished is offered once the window is up.
    QTimer::singleShot(0, &window, [&window] { RecoverInterruptedTest(window); });
    return app.exec();
}
