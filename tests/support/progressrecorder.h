/*
 * Stands in for a progress display in tests: each reporter call, hold included, is appended as one
 * entry to the public calls list in call order. A test can compare the whole sequence, or use
 * captions() to get only the caption texts.
 */
#pragma once

#include "store/progress.h"

#include <QStringList>

// Records every progress call as text ("caption:...", "range:0-100", "position:15", "show", "close").
class ProgressRecorder : public ProgressReporter
{
public:
    QStringList calls;
    QStringList captions() const
    {
        QStringList result;
        for (const QString& call : calls)
            if (call.startsWith(QLatin1String("caption:")))
                result.append(call.mid(8));
        return result;
    }
    void setCaption(const QString& caption) override { calls.append(QStringLiteral("caption:") + caption); }
    void setRange(int minimum, int maximum) override
    {
        calls.append(QStringLiteral("range:%1-%2").arg(minimum).arg(maximum));
    }
    void setPosition(int position) override { calls.append(QStringLiteral("position:%1").arg(position)); }
    void showProgress() override { calls.append(QStringLiteral("show")); }
    void closeProgress() override { calls.append(QStringLiteral("close")); }
    void hold(int milliseconds) override { calls.append(QStringLiteral("hold:%1").arg(milliseconds)); }
};
