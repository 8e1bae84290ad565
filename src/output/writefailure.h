#pragma once

#include <QString>

class QFileDevice;

// Why writing a whole file (an export) failed, in words for the evaluator: the folder is missing
// or takes no files, the file may not be changed, the disk is full. Qt's and the system's own
// texts are English and name scratch files the evaluator never sees.
QString WriteFailureReason(const QFileDevice& file);

// "Não foi possível gravar <what> <path>: <reason>." for the file's target.
QString WriteFailureMessage(const QString& what, const QFileDevice& file);
