// The Qt headers that the drawing layer and its users parse most.
#include <QImage>
#include <QPainter>
#include <QString>
