/*
 * Hands the version string compiled in from the build to Qt code as a QString.
 */
#include "core/version.h"

QString FileVersionText()
{
    return QStringLiteral(AERION_VERSION);
}
