#include <QApplication>
#include <QMainWindow>

#include "core/version.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Aerion 7.0"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Aerion 7.0 [Versão: %1]").arg(FileVersionText()));
    window.showMaximized();
    return app.exec();
}
