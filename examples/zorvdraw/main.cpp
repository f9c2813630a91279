// ZorvDraw's entry point: Qt's widget application, then the one application object, run by the
// framework.
//
//   zorvdraw [file.qdx] [--sample]
#include "zorvdrawapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName("ZorvDraw");
    CZorvDrawApp theApp;
    return AfxWinMain(argc, argv);
}
