#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kinetra - Protocolo"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kinetra - Protocolo 0.0.1.6"));
    window.resize(1024, 723);
    window.show();
    return app.exec();
}
