#pragma once

#include <QByteArray>

// The message catalogue shared by the Interface and the ergometer board, and the fixed requests
// both programs send (origin C0, destination D0).

// Function codes of the requests and replies.
enum InterfaceFunction : quint8 {
    FunctionIdentify = 0x01,
    FunctionConfigure = 0x02,
    FunctionStart = 0x03,
    FunctionReading = 0x04,
    FunctionStop = 0x06,
    // "Codificar": gives the ergometer board its device number; the board also answers its
    // configuration with this function.
    FunctionCode = 0x07,
    FunctionAcknowledge = 0x08,
};

// Functions above this one are the ergometer board's error replies: ErrorReplyBase plus the low
// four bits of the request's function, with the error code as data byte 0.
inline constexpr quint8 ErrorReplyBase = 0xF0;

// The fixed requests.
QByteArray FrameIdentify();    // 0A C0 D0 01 00 6F 0F
QByteArray FrameConfigure();   // 0A C0 D0 02 07 02 00 00 00 64 00 00 01 0F
QByteArray FrameStart();       // 0A C0 D0 03 00 6D 0F
QByteArray FrameStop();        // 0A C0 D0 06 00 6A 0F
QByteArray FrameAcknowledge(); // 0A C0 D0 08 00 68 0F
