// Quenlo's entry point: Qt's widget application, then the one application object, run by the
// framework (InitApplication, InitInstance, the message loop, ExitInstance).
//
//   Quenlo [file.ifc | template.xml] [--no-splash]
#include "app/ifcbrowserapp.h"
#include "app/modelreadahead.h"
#include "app/startupwork.h"

#include "mfcui/cwinapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The 3D view's fonts and OpenGL driver are made while Qt and the main window start.
    QerdStartStartupWork();
    // So is the model of the IFC file named on the command line.
    QerdStartModelReadAhead(std::vector<std::string>(argv + 1, argv + argc));
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName("Quenlo");
    CQerdIfcBrowserApp theApp;
    const int code = AfxWinMain(argc, argv);
    QerdDropModelReadAhead();
    QerdAwaitStartupWork();
    return code;
}
