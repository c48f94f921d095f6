#include "ProgramIdentity.h"

#include <QApplication>

// TODO: the start-up sequence (store, paths, log header, splash, translation,
// main window, update check, event loop) comes with the main window.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ProgramIdentity::kApplicationName));
    QApplication::setOrganizationName(QString::fromLatin1(ProgramIdentity::kOrganizationName));
    QApplication::setOrganizationDomain(QString::fromLatin1(ProgramIdentity::kOrganizationDomain));
    return 0;
}
