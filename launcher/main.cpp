#include "MainWindow.h"
#include "ProgramIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

// The launcher has no options of its own.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramIdentity::kApplicationName));
    QCoreApplication::setOrganizationName(QString::fromLatin1(ProgramIdentity::kOrganizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(ProgramIdentity::kOrganizationDomain));
    // The log lives here; on a first start the viewer has not made it yet.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    MainWindow window;
    return app.exec();
}
