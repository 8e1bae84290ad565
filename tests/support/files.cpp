/*
 * Byte-for-byte file helpers: WriteFile succeeds only when every byte is written, ReadFile returns
 * an empty array when the file cannot be opened, and SourceFile puts AERION_SOURCE_DIR and a slash
 * before the relative path.
 */
#include "files.h"

#include <QFile>

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString SourceFile(const QString& relative)
{
    return qEnvironmentVariable("AERION_SOURCE_DIR") + u'/' + relative;
}
