#include "apps/commandline.h"
#include "kinprotocolo/benchsettings.h"
#include "kinprotocolo/frmprincipal.h"
#include "link/qtserialio.h"
#include "ui/portuguese.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const auto exitCode = AnswerCommandLine(
            argc, argv, QStringLiteral("Kinetra - Protocolo: bancada da placa de interface do ergômetro."),
            QString::fromLatin1(bench::BenchVersion)))
        return *exitCode;

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kinetra - Protocolo"));
    ui::InstallPortuguese(app);

    SystemClock clock;
    bench::BenchServices services;
    services.serialFactory = QtSerialFactory();
    services.clock = &clock;
    services.settingsPath = bench::BenchSettingsFile::ofThisProgram();
    bench::TfrmPrincipal frmPrincipal(std::move(services));
    frmPrincipal.show();
    return app.exec();
}
