#include "bench/benchsettings.h"
#include "bench/frmprincipal.h"
#include "link/qtserialio.h"
#include "ui/portuguese.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kinetra - Protocolo"));
    ui::InstallPortuguese(app);

    SystemClock clock;
    bench::BenchServices services;
    services.serialFactory = QtSerialFactory();
    services.clock = &clock;
    services.settingsPath = bench::BenchSettingsFile::besideProgram();
    bench::TfrmPrincipal frmPrincipal(std::move(services));
    frmPrincipal.show();
    return app.exec();
}
