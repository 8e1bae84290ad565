/*
 * Builds the fixed requests through BuildFrame with the standard origin and destination. Only the
 * configure request carries data, built once on first use.
 */
#include "link/fixedframes.h"

#include "link/frame.h"

QByteArray FrameIdentify()
{
    return BuildFrame(FunctionIdentify);
}

QByteArray FrameConfigure()
{
    // Automatic mode, set-point 0, incline off, motor speed 100, relay time 0.
    static const QByteArray data = QByteArray::fromHex("02000000640000");
    return BuildFrame(FunctionConfigure, data);
}

QByteArray FrameStart()
{
    return BuildFrame(FunctionStart);
}

QByteArray FrameStop()
{
    return BuildFrame(FunctionStop);
}

QByteArray FrameAcknowledge()
{
    return BuildFrame(FunctionAcknowledge);
}
