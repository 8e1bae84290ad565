#pragma once

#include <QByteArray>

// Bytes written as hexadecimal digits; blanks between them are skipped ("0a c0 d0").
inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}
