/*
 * Helpers for the ASCII digits of a text and for a path's bare file name.
 */
#include "core/texthelpers.h"

#include <QDir>

QString DigitsOnly(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

QString FileNameNoExt(const QString& path)
{
    const QString normal = QDir::fromNativeSeparators(path);
    // No slash: lastIndexOf gives -1, so the whole text is kept.
    const QString name = normal.mid(normal.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}
