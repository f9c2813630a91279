// Quenlo's entry point: Qt's widget application, then the one application object, run by the
// framework (InitApplication, InitInstance, the message loop, ExitInstance).
//
//   Quenlo [file.ifc | template.xml] [--no-splash]
#include "app/ifcbrowserapp.h"
#include "app/modelreadahead.h"
#include "app/startupwork.h"

#include "mfcui/cwinapp.h"

#include <QApplication>

#include <malloc.h>

int main(int argc, char** argv)
{
    // Building a model allocates and frees much in turn (each member's meshing): the heap's top
    // was handed back to the system and taken again over and over, and each hand-back stops every
    // thread of the program to forget the pages (more than half the CPU time of opening a
    // 1,000-post template). Up to 64 MB of free heap is kept, and the heap grows 16 MB at a time.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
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
