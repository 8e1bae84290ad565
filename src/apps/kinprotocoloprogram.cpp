/*
 * Runs the bench program. It answers --help and --version before any display is needed. It then
 * builds the window on the system clock and Qt serial ports, shows it, and hands termination
 * signals to the window's close.
 */
#include "apps/kinprotocoloprogram.h"

#include "apps/commandline.h"
#include "apps/terminationsignals.h"
#include "kinprotocolo/benchsettings.h"
#include "kinprotocolo/frmprincipal.h"
#include "link/qtserialio.h"
#include "ui/portuguese.h"

#include <QApplication>

int RunKinProtocolo(int argc, char* argv[], const std::function<void(bench::TfrmPrincipal&)>& ready)
{
    if (const auto exitCode = AnswerCommandLine(
            argc, argv, QStringLiteral("Kinetra - Protocolo: bancada da placa de interface do ergômetro."),
            QString::fromLatin1(bench::BenchVersion)))
        return *exitCode;

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kinetra - Protocolo"));
    ui::InstallPortuguese(app);

    // The clock is declared before the window, so it is destroyed after it; services holds only
    // its address.
    SystemClock clock;
    bench::BenchServices services;
    services.serialFactory = QtSerialFactory();
    services.clock = &clock;
    services.settingsPath = bench::BenchSettingsFile::ofThisProgram();
    bench::TfrmPrincipal frmPrincipal(std::move(services));
    frmPrincipal.show();
    // The window's close stops the board (speed 0, incline off, the stop frame) before it goes.
    const TerminationSignals endOnSignal({{},
                                          [&frmPrincipal] {
                                              frmPrincipal.close();
                                              return true;
                                          },
                                          {}});
    // The hook runs after the signal watcher exists, so a test driving the window meets
    // termination as the program would.
    if (ready)
        ready(frmPrincipal);
    return app.exec();
}
