// A station's treadmill link alone, for the test that kills it: it opens the board on the port
// given, runs the belt at 5 km/h and says "driving" once the board has the set-point, then waits to
// be killed.
#include "board/treadmilllink.h"
#include "link/qtserialio.h"
#include "link/sensorstatus.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "treadmill_station PORT\n");
        return 2;
    }
    TreadmillSettings settings;
    settings.serial = QString::fromLocal8Bit(argv[1]);
    TreadmillLink link(QtSerialFactory(), std::make_shared<SystemClock>(), settings, QString());
    QObject::connect(&link, &TreadmillLink::stateChanged, &app, [&link](int code) {
        if (code != SensorGreen)
            return;
        link.drive(5, 0);
        std::printf("driving\n");
        std::fflush(stdout);
    });
    return app.exec();
}
