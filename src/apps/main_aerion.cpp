#include "evaluation/mainwindow.h"
#include "evaluation/stationstart.h"
#include "store/paths.h"
#include "ui/messages.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Aerion 7.0"));
    InstallPortuguese(app);

    if (!InstallStationFolders(StationPaths::fromSystem()))
        return 1;
    StationInstance instance(Paths().configFolder);
    if (!instance.acquire()) {
        ui::ShowWarning(StationInstance::AlreadyRunningText());
        return 1;
    }

    TfrmPrincipal window(LinkDevices::systemDevices());
    if (!window.started())
        return 1;
    window.showMaximized();
    return app.exec();
}
