#pragma once

#include <QIcon>
#include <QList>

// The 20 x 20 images of the main grid's context menu, in the order of the grid's menu image
// indexes, the move-to-course submenu's last.
QList<QIcon> GridMenuImages();
