/*
 * Implements the station's input conventions: an Enter filter that sends Tab within one window,
 * validators for upper-case and number fields, a spin box limited to digits and a minus sign, and
 * a filter that turns the wheel into arrow keys. Both filters are installed on the application, so
 * each one sees events for every object. Each filter therefore checks for itself which events
 * concern it before acting, and lets the rest pass unchanged.
 */
#include "ui/inputfilters.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>
#include <QWheelEvent>

namespace ui {
namespace {

// Name of the dynamic property that KeepEnter sets and the Enter filter reads.
const char* const keepsEnter = "aerionKeepsEnter";

class EnterMovesOn : public QObject
{
public:
    explicit EnterMovesOn(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Any modifier other than the keypad's (Shift+Enter, Ctrl+Enter) leaves the key to the
        // control.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        QWidget* focus = QApplication::focusWidget();
        // Acting only when the watched object is the focused widget of this filter's own window
        // means the press is handled once, not again as it propagates to parents. It also means
        // another window's filter does not act on it.
        if (!focus || focus != watched || focus->window() != m_window)
            return false;
        if (qobject_cast<QAbstractButton*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
            qobject_cast<QTextEdit*>(focus) || qobject_cast<QAbstractItemView*>(focus) ||
            focus->property(keepsEnter).toBool())
            return false;
        // Same order as Tab.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Sending Tab to the window lets Qt's focus chain pick the next control; returning true
        // swallows the Enter.
        QCoreApplication::sendEvent(m_window, &tab);
        return true;
    }

private:
    QWidget* m_window;
};

class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Upper-cases typed and pasted text in place and always accepts it.
        input = input.toUpper();
        return Acceptable;
    }
};

class NumberValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Any character other than a digit or comma refuses the whole input, so a paste with one
        // letter inserts nothing; empty text is Acceptable.
        for (const QChar c : input)
            if (!c.isDigit() && c != QLatin1Char(','))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

void InstallEnterMovesOn(QWidget* window)
{
    // The filter sits on the application so it sees the key before the focused control does.
    qApp->installEventFilter(new EnterMovesOn(window));
}

void KeepEnter(QWidget* control)
{
    control->setProperty(keepsEnter, true);
}

void MakeUpperCase(QLineEdit* field)
{
    field->setValidator(new UpperCaseValidator(field));
}

void MakeNumberField(QLineEdit* field)
{
    field->setValidator(new NumberValidator(field));
}

QValidator::State NumberSpinBox::validate(QString& text, int& position) const
{
    // The minus sign is allowed for negative values, while '.' and other separators are refused
    // before QSpinBox can read them; QSpinBox then checks the range.
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('-'))
            return QValidator::Invalid;
    return QSpinBox::validate(text, position);
}

bool WheelToArrowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // A y of zero or less gives Down, so a purely horizontal turn (y 0) also presses Down.
    const int key = wheel->angleDelta().y() <= 0 ? Qt::Key_Down : Qt::Key_Up;
    // Like the wheel message of the original platform, the key goes to the focused control.
    QObject* target = QApplication::focusWidget();
    if (!target)
        target = watched;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // The wheel event is always swallowed so the watched widget does not scroll by itself as well.
    return true;
}

} // namespace ui
