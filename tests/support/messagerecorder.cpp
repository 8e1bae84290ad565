#include "messagerecorder.h"

#include <QTest>
#include <cstdio>

namespace {

const char* IconName(ui::MessageIcon icon)
{
    switch (icon) {
    case ui::MessageIcon::Error:
        return "Error";
    case ui::MessageIcon::Warning:
        return "Warning";
    case ui::MessageIcon::Question:
        return "Question";
    case ui::MessageIcon::Information:
        return "Information";
    }
    return "?";
}

// A question offers a choice; a box with one button only tells.
bool IsQuestion(const ui::Message& message)
{
    int offered = 0;
    for (const ui::MessageButton b :
         {ui::MessageButton::Ok, ui::MessageButton::Yes, ui::MessageButton::No, ui::MessageButton::Cancel})
        offered += message.buttons.testFlag(b) ? 1 : 0;
    return offered > 1;
}

// What a message is answered with when the script does not say: its first button, so that the
// code under test goes on and the test reports the message rather than hanging.
ui::MessageButton FirstButton(const ui::Message& message)
{
    for (const ui::MessageButton b :
         {ui::MessageButton::Yes, ui::MessageButton::Ok, ui::MessageButton::No, ui::MessageButton::Cancel})
        if (message.buttons.testFlag(b))
            return b;
    return ui::MessageButton::None;
}

QString Described(const std::optional<ui::MessageIcon>& icon, const std::optional<QString>& text)
{
    return QStringLiteral("[%1] \"%2\"").arg(icon ? IconName(*icon) : "any icon", text.value_or("any text"));
}

} // namespace

MessageRecorder::MessageRecorder()
{
    ui::SetMessagePresenter(this);
}

MessageRecorder::~MessageRecorder()
{
    ui::SetMessagePresenter(nullptr);
    // A test that failed already stopped on its way; what it left says nothing more.
    if (!QTest::currentTestFunction() || QTest::currentTestFailed())
        return;
    for (qsizetype i = 0; i < m_messages.size(); ++i)
        if (!m_taken[i] && !IsQuestion(m_messages[i]))
            fail(QStringLiteral("A message the test neither expected nor checked"), m_messages[i]);
    for (const ui::MessageButton answer : m_answers)
        QTest::qFail(
            qPrintable(
                QStringLiteral("An answer (%1) was scripted for a question never asked").arg(int(answer))),
            __FILE__, __LINE__);
    for (const Expected& e : m_expected)
        QTest::qFail(qPrintable("A message was expected but not shown: " + Described(e.icon, e.text)),
                     __FILE__, __LINE__);
}

void MessageRecorder::fail(const QString& why, const ui::Message& message) const
{
    const QString text =
        QStringLiteral("%1: [%2, %3] \"%4\"").arg(why, message.caption, IconName(message.icon), message.text);
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    else // a helper program, where the recorder only stands in for the message box
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

ui::MessageButton MessageRecorder::present(QWidget*, const ui::Message& message)
{
    m_messages.append(message);
    m_taken.append(false);
    if (IsQuestion(message)) {
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        fail(QStringLiteral("A question the test did not answer"), message);
        return FirstButton(message);
    }
    if (m_expected.isEmpty())
        return FirstButton(message); // the test may still take it
    m_taken.last() = true;
    const Expected e = m_expected.takeFirst();
    if ((e.icon && *e.icon != message.icon) || (e.text && *e.text != message.text))
        fail("Another message was expected, " + Described(e.icon, e.text), message);
    return FirstButton(message);
}

QString MessageRecorder::takeText()
{
    for (qsizetype i = m_messages.size() - 1; i >= 0; --i)
        if (!m_taken[i]) {
            m_taken[i] = true;
            return m_messages[i].text;
        }
    return QString();
}

QStringList MessageRecorder::takeTexts()
{
    QStringList texts;
    for (qsizetype i = 0; i < m_messages.size(); ++i)
        if (!m_taken[i]) {
            m_taken[i] = true;
            texts.append(m_messages[i].text);
        }
    return texts;
}
