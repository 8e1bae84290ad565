#include "messagerecorder.h"

MessageRecorder::MessageRecorder()
{
    ui::SetMessagePresenter(this);
}

MessageRecorder::~MessageRecorder()
{
    ui::SetMessagePresenter(nullptr);
}

ui::MessageButton MessageRecorder::present(QWidget*, const ui::Message& message)
{
    m_messages.append(message);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    for (const ui::MessageButton b :
         {ui::MessageButton::Yes, ui::MessageButton::Ok, ui::MessageButton::No, ui::MessageButton::Cancel})
        if (message.buttons.testFlag(b))
            return b;
    return ui::MessageButton::None;
}
