#pragma once

#include "ui/messages.h"

#include <QList>

// Records every message the code under test would show and answers from a script
// (unscripted questions are answered with the first button offered: Yes or OK).
class MessageRecorder : public ui::MessagePresenter
{
public:
    MessageRecorder();
    ~MessageRecorder() override;

    ui::MessageButton present(QWidget* parent, const ui::Message& message) override;

    void answerNext(ui::MessageButton button) { m_answers.append(button); }
    const QList<ui::Message>& messages() const { return m_messages; }
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }

private:
    QList<ui::Message> m_messages;
    QList<ui::MessageButton> m_answers;
};
