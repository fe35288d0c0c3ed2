/*
 * Draws the grid's row images in code with QPainter, each on a transparent square from BlankImage.
 */
#include "competition/MainGridImages.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap BlankImage()
{
    QPixmap image(16, 16);
    // A new QPixmap has undefined content, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    return image;
}

QIcon CourseImage(bool open)
{
    QPixmap image = BlankImage();
    QPainter painter(&image);
    painter.setPen(QColor(120, 90, 20));
    painter.setBrush(QColor(240, 200, 90));
    painter.drawRect(1, 4, 13, 10);
    painter.drawRect(1, 2, 5, 2);
    // The lighter front is painted over the closed folder, so it has to come last.
    if (open) {
        painter.setBrush(QColor(255, 230, 150));
        painter.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
    }
    return QIcon(image);
}

QIcon CompetitorImage(const QColor &colour)
{
    QPixmap image = BlankImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(160));
    painter.setBrush(colour);
    painter.drawEllipse(5, 1, 6, 6);
    painter.drawRoundedRect(3, 8, 10, 7, 3, 3);
    return QIcon(image);
}

} // namespace

// The position in the list is the RowImage number, 0 to 3, so both must change together.
QList<QIcon> MainGridImages()
{
    return {CourseImage(true), CourseImage(false), CompetitorImage(QColor(170, 170, 170)),
            CompetitorImage(QColor(60, 130, 220))};
}
