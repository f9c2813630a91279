// The Qt headers that the windowing layers and their users parse most.
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QString>
#include <QWidget>
