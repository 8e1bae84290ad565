#pragma once

#include <QString>

// The characters "0" to "9" of the text, in order.
QString DigitsOnly(const QString& text);

// The file name of a path without its extension; a dot in a folder name is not an extension.
QString FileNameNoExt(const QString& path);
