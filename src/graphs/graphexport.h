#pragma once

// Saving a graph picture as the viewer's save dialog chose: JPEG or Windows bitmap.

#include <QString>

class QImage;

// The save dialog's filters, in this order.
enum class ExportFilter : int {
    Jpeg = 1,   // "JPG (*.jpg)"
    Bitmap = 2, // "Bitmap (*.bmp)"
};
QString ExportFilterText(ExportFilter filter);

// The name with its extension replaced by the filter's (".jpg" or ".bmp"), or given one when it
// has none: "graf.bmp" under the JPEG filter is "graf.jpg".
QString ExportFileName(const QString& name, ExportFilter filter);

// Writes the picture under ExportFileName(name, filter): JPEG at quality 100, or a 24-bit Windows
// bitmap. Returns the path written, or an empty string when the file could not be written.
QString SaveGraphPicture(const QImage& picture, const QString& name, ExportFilter filter);
