// The Qt Widgets headers that the windowing layers and their users parse most.
#include <QApplication>
#include <QMainWindow>
#include <QWidget>
