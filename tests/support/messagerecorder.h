#pragma once

#include "ui/messages.h"

#include <QList>
#include <QStringList>
#include <optional>

// Records every message the code under test would show and answers from a script. Strict: the
// test says which messages it expects, and any other fails it.
// - A question (a message offering more than one button) takes the next answerNext(); a question
//   with no answer scripted fails the test at once.
// - Any other box (one button) is expected before it comes, by the next expect() (its text, its
//   icon or both, in the order given), or checked after it came with takeText() / takeTexts().
//   A box that was neither fails the test when the recorder goes (at the end of the test function
//   that made it, or in its cleanup()), and so does a script left unused.
class MessageRecorder : public ui::MessagePresenter
{
public:
    MessageRecorder();
    ~MessageRecorder() override;

    ui::MessageButton present(QWidget* parent, const ui::Message& message) override;

    void answerNext(ui::MessageButton button) { m_answers.append(button); }
    void expect(const QString& text) { m_expected.append({std::nullopt, text}); }
    void expect(ui::MessageIcon icon) { m_expected.append({icon, std::nullopt}); }
    void expect(ui::MessageIcon icon, const QString& text) { m_expected.append({icon, text}); }

    // The text of the latest message that the test had not expected nor taken yet (empty when
    // there is none), which the test thereby checks. Earlier boxes stay unchecked.
    QString takeText();
    // The texts of every message, questions included, that the test had not expected nor taken yet,
    // in the order shown, for a test that compares them all.
    QStringList takeTexts();

    // What was shown, for reading captions, icons and buttons; reading checks nothing.
    const QList<ui::Message>& messages() const { return m_messages; }
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }

private:
    struct Expected
    {
        std::optional<ui::MessageIcon> icon;
        std::optional<QString> text;
    };
    void fail(const QString& why, const ui::Message& message) const;

    QList<ui::Message> m_messages;
    QList<bool> m_taken; // per message: expected or taken by the test
    QList<ui::MessageButton> m_answers;
    QList<Expected> m_expected;
};
