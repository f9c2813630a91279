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
    // The 3D view's fonts and the model of the IFC file named on the command line are read while
    // Qt and the main window start; the OpenGL driver is made once the main window is shown.
    QerdStartFontScan();
    QerdStartModelReadAhead(std::vector<std::string>(argv + 1, argv + argc));
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName("Quenlo");
    CQerdIfcBrowserApp theApp;
    theApp.SetStartupWorkAhead(true);
    const int code = AfxWinMain(argc, argv);
    QerdDropModelReadAhead();
    QerdAwaitStartupWork();
    return code;
}
