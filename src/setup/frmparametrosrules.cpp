/*
 * The fixed sampling periods, and a stored period's row among them.
 */
#include "setup/frmparametrosrules.h"

QStringList SamplingPeriodTexts()
{
    return {QStringLiteral("05"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30")};
}

int SamplingPeriodRow(const QString& stored)
{
    // The match is by exact text, so "5" is not found as "05" and gives -1.
    return int(SamplingPeriodTexts().indexOf(stored));
}
