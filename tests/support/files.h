#pragma once

#include <QByteArray>
#include <QString>

// Whole-file helpers for tests that prepare or inspect files byte for byte.
bool WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);
