#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The station's picture holder: every picture the windows use, by name ("imMoldura_centro",
// "imSensorOK", ...). Pictures are built once, on first use, from the program's resources (icons
// of the Tango library, resources/icons) or painted here. Use it on the user-interface thread.
namespace ui {

// The picture of that name; a null pixmap for an unknown name.
QPixmap Picture(const QString& name);
QStringList PictureNames();

// A toolbar command's icon from its pictures name + "E" (enabled) and name + "D" (disabled),
// such as ToolbarIcon("imCadAvaliados").
QIcon ToolbarIcon(const QString& name);

// The status icon of a group (1 Interface, 2 heart-rate receiver) for a code (1 green, 2 yellow,
// 3 red, 4 grey, 5 black - the heart-rate group only); a null pixmap for other codes.
QPixmap SensorPicture(int group, int code);

} // namespace ui
