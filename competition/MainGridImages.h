#pragma once

#include <QIcon>
#include <QList>

// The row images of the main grid, 16 by 16: open course, closed course, competitor, registered
// competitor.
QList<QIcon> MainGridImages();
