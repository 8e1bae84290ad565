/*
 * Turns the viewer's save-dialog choice into a file. The filter gives the dialog text, the
 * extension put on the chosen name and the encoder. SaveGraphPicture derives the path through
 * ExportFileName, encodes the picture into a memory buffer and only then hands the bytes to
 * WriteWholeFile.
 */
#include "graphs/graphexport.h"

#include "store/wholefile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

QString ExportFilterText(ExportFilter filter)
{
    return filter == ExportFilter::Jpeg ? QStringLiteral("JPG (*.jpg)") : QStringLiteral("Bitmap (*.bmp)");
}

QString ExportFileName(const QString& name, ExportFilter filter)
{
    const QString extension = filter == ExportFilter::Jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    const qsizetype folderEnd = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    // A dot counts as an extension only after the last '/' or '\'. Under JPEG, "dir.v2/graf" keeps
    // its name and gets ".jpg", while "graf.bmp" becomes "graf.jpg".
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > folderEnd ? name.left(dot) : name) + extension;
}

QString SaveGraphPicture(const QImage& picture, const QString& name, ExportFilter filter)
{
    const QString path = ExportFileName(name, filter);
    // Encoded in memory and written whole, so a full disk never leaves a cut picture behind.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded,
                        filter == ExportFilter::Jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("bmp"));
    if (filter == ExportFilter::Jpeg) {
        writer.setQuality(100);
        writer.setOptimizedWrite(true);
    }
    // The picture is converted to 24-bit RGB before either encoder sees it. A failed encoding
    // returns empty before any file is touched.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888)))
        return QString();
    return WriteWholeFile(path, encoded.data()) ? path : QString();
}
