// KinProtocolo as its program runs, with a technician's hand on its window: it connects to the
// first port listed (AERION_SERIAL_PORTS), starts the readings and prints "READING" once they come.
// With SIGNAL_BENCH_MESSAGE set it then types 69536 in "DIVISÕES", whose range message stays open
// ("MESSAGE" is printed while it shows). Then it waits to be ended by a signal.
#include "apps/kinprotocoloprogram.h"
#include "kinprotocolo/frmprincipal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void Drive(bench::TfrmPrincipal& window)
{
    auto* ports = window.findChild<QComboBox*>(QStringLiteral("cpCOM"));
    auto* connect = window.findChild<QPushButton*>(QStringLiteral("btConectar"));
    auto* start = window.findChild<QPushButton*>(QStringLiteral("btIniciar"));
    auto* readings = window.findChild<QLabel*>(QStringLiteral("cpLeituraCont"));
    auto* divisions = window.findChild<QLineEdit*>(QStringLiteral("cpDivisoes"));
    ports->setCurrentIndex(0);
    emit ports->activated(0);
    connect->click();

    auto* watch = new QTimer(&window);
    QObject::connect(watch, &QTimer::timeout, &window, [=] {
        if (connect->text() == QStringLiteral("&Desconectar") &&
            start->text() == QStringLiteral("Inici&ar")) {
            start->click();
        } else if (readings->text() != QStringLiteral("Leituras: 0")) {
            watch->stop();
            Say("READING");
            if (!qEnvironmentVariableIsSet("SIGNAL_BENCH_MESSAGE"))
                return;
            QTimer::singleShot(0, [] { Say("MESSAGE"); });
            divisions->setText(QStringLiteral("69536"));
            QTest::keyClick(divisions, Qt::Key_Return);
        }
    });
    watch->start(50);
}

} // namespace

int main(int argc, char* argv[])
{
    return RunKinProtocolo(argc, argv, Drive);
}
