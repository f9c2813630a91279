// Quenlo's entry point: Qt's widget application, then the one application object, run by the
// framework (InitApplication, InitInstance, the message loop, ExitInstance).
//
//   Quenlo [file.ifc | template.xml] [--no-splash]
#include "app/ifcbrowserapp.h"

#include "mfcui/cwinapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName("Quenlo");
    CQerdIfcBrowserApp theApp;
    return AfxWinMain(argc, argv);
}
