#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The station's picture holder: every picture the windows use, by name ("imMoldura_centro",
// "imSensorOK", ...). Pictures are built once, on first use, from the program's resources.
namespace ui {

// The picture of that name; a null pixmap for an unknown name.
QPixmap Picture(const QString& name);
QStringList PictureNames();

} // namespace ui
