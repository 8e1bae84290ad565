#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// Windows-1252, the code page of text files written by Western-European Windows programs: Latin-1
// with printable characters (€, “”, –, …) in 0x80-0x9F. The five bytes that code page leaves
// unassigned are read as the control characters of the same number, so every byte reads back.

QString FromWindows1252(QByteArrayView bytes);
// nullopt when the text holds a character that has no byte in the code page.
std::optional<QByteArray> ToWindows1252(QStringView text);
