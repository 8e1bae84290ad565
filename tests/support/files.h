#pragma once

#include <QByteArray>
#include <QString>

// Whole-file helpers for tests that prepare or inspect files byte for byte.
bool WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);
// A file of the source tree (AERION_SOURCE_DIR, set for every test), by its relative path.
QString SourceFile(const QString& relative);
