/*
 * Draws two small icons in code and appends them to the main grid's images, so that each lands at
 * the index the area grid returns for its rows.
 */
#include "ui/register/AreaSelectionImages.h"

#include "competition/MainGridImages.h"
#include "ui/register/AreaSelectionGrid.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSize = 16;

// A green map sheet with a darker fold line.
QIcon AreaImage()
{
    QPixmap picture(kSize, kSize);
    // A new QPixmap has undefined content, so it is cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(30, 100, 30));
    painter.setBrush(QColor(120, 190, 110));
    painter.drawPolygon(QPolygon({{1, 3}, {6, 1}, {10, 3}, {15, 1}, {15, 13}, {10, 15}, {6, 13}, {1, 15}}));
    painter.drawLine(6, 1, 6, 13);
    painter.drawLine(10, 3, 10, 15);
    return QIcon(picture);
}

// An orange and white control flag on a pole.
QIcon ClubImage()
{
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(60, 60, 60));
    painter.drawLine(3, 1, 3, 15);
    // White goes first, the orange triangle then covers the upper left half, and the outline comes
    // last so that no fill hides it.
    painter.fillRect(QRect(4, 2, 10, 8), Qt::white);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 110, 20));
    painter.drawPolygon(QPolygon({{4, 2}, {14, 2}, {4, 10}}));
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(4, 2, 10, 8));
    return QIcon(picture);
}

} // namespace

QList<QIcon> AreaSelectionImages()
{
    QList<QIcon> images = MainGridImages();
    // Empty icons fill the gap up to index 6: four main images get two blanks. This relies on the
    // main list having at most six images, as a longer one would shift both icons.
    while (images.size() < CAreaSelectionGrid::kAreaImage)
        images.append(QIcon());
    images.append(AreaImage());
    images.append(ClubImage());
    return images;
}
