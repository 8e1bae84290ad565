#pragma once

#include <QString>
#include <functional>

// Enter on the question that `ask` makes a window ask (Escape on it, a click on its cancel
// button), in the station's own message box: the standard presenter must be in place, not a
// MessageRecorder.
struct EnterOnQuestion
{
    QString question;       // empty when nothing was asked
    bool defaultNo = false; // "Não" was the question's default button
};
EnterOnQuestion PressEnterOnQuestion(const std::function<void()>& ask);
