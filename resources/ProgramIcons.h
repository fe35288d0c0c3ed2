#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures: the window icon, the splash picture and the command icons of the
// toolbar and the menus (the style's standard pictures, or simple drawings).
QIcon ProgramIcon();
QPixmap SplashPicture();
// A null icon for a command without a picture.
QIcon CommandIcon(int commandId);
