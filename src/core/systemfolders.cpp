/*
 * Resolves the station's folder codes to per-user paths through QStandardPaths, empty for any
 * other code.
 */
#include "core/systemfolders.h"

#include <QStandardPaths>

QString SpecialFolder(int folderCode)
{
    switch (folderCode) {
    case AppDataFolder:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case DocumentsFolder:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    default:
        return QString();
    }
}
