#pragma once

#include "link/communicationtest.h"

#include <QString>
#include <QStringList>

// The rules of the communication dialog, apart from its window.

// Whether two port names name the same port: without regard to case on Windows (COM3, com3),
// exactly elsewhere (/dev/ttyUSB0).
bool SamePort(const QString& a, const QString& b);

// A port's text in the list: its name, followed by "*" when it is the stored port.
QString PortRowText(const QString& name, const QString& storedPort);
// The port a row of the list names: its text without the "*" (so /dev/ttyUSB10 or COM10 stay
// whole).
QString PortOfRow(const QString& rowText);
// The row selected when the list is shown: the stored port's, else the first; -1 for no rows.
int InitialPortRow(const QStringList& names, const QString& storedPort);

// What the dialog tells after a communication test.
struct CommunicationReport
{
    bool show = false;          // a message is shown
    bool error = false;         // with the error icon (else the information icon)
    QString text;               // caption "Comunicação"
    bool enableConfirm = false; // the port may be confirmed
};

// acceptOlder: whether the Interface's older electronics (code 45) are accepted here.
CommunicationReport ReportCommunication(const CommunicationResult& result, bool acceptOlder);
