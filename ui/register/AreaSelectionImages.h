#pragma once

#include <QIcon>
#include <QList>

// The image list of the area selection grid: the main grid's images, then an area (6) and a
// club (7), 16 by 16.
QList<QIcon> AreaSelectionImages();
