// A station under test, to be killed: the real main window against the Interface simulator (and,
// when a third device is given, the treadmill's board there) runs "Nova" through the real dialogs
// and prints "SAMPLE <k> <TempoTotal> <FC>" once each sample is taken (and so journalled), then
// goes on until it is killed.
// Usage: journal_station <station root> <Interface device> [<board device>]

#include "evaluation/liveevaluation.h"
#include "link/qtserialio.h"
#include "station/mainwindow.h"
#include "stationcase.h"
#include "store/treadmillsettings.h"

#include <QAction>
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3 || !InstallStationPaths(StationPaths::underRoot(QString::fromLocal8Bit(argv[1]))))
        return 2;
    const QString device = QString::fromLocal8Bit(argv[2]);
    if (argc > 3) {
        TreadmillSettings treadmill;
        treadmill.serial = QString::fromLocal8Bit(argv[3]);
        if (!WriteTreadmillSettings(Paths().configFile, treadmill))
            return 2;
    }
    MessageRecorder messages;
    station::TfrmPrincipal window(
        LinkDevices{QtSerialFactory(), std::make_shared<SystemClock>(), [device] { return device; }, true});
    if (!window.started())
        return 3;
    window.show();

    QTimer watch;
    int printed = 0;
    bool triggered = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!triggered && window.GetSensorIcon(SensorInterface) == SensorGreen) {
            triggered = true;
            WhenModal([](QDialog* nova) {
                if (!FillNova(*nova, false))
                    QCoreApplication::exit(4);
                Button(*nova, "btIniciar")->click();
                WhenModal([](QDialog* start) {
                    // The start waits for the Interface.
                    auto* poll = new QTimer(start);
                    QObject::connect(poll, &QTimer::timeout, start, [start] {
                        if (Button(*start, "btIniciar")->isEnabled())
                            Button(*start, "btIniciar")->click();
                    });
                    poll->start(20);
                });
            });
            window.action(QStringLiteral("NovaAvaliacao"))->trigger();
            std::printf("COLLECTING %d\n", window.evaluation().collecting() ? 1 : 0);
            std::fflush(stdout);
        }
        const TDados& dados = window.dados();
        for (; printed < dados.NumAmostras; ++printed) {
            const TAmostra& a = dados.Amostras[printed + 1];
            std::printf("SAMPLE %d %d %d\n", printed + 1, a.TempoTotal, a.FC);
            std::fflush(stdout);
        }
    });
    watch.start(20);
    return app.exec();
}
