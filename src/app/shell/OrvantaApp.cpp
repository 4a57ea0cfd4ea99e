#include "app/shell/OrvantaApp.h"

#include <QApplication>

OrvantaApp::OrvantaApp(QObject *parent) : QObject(parent) {}

int OrvantaApp::run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}
