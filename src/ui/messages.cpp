/*
 * Routes every message box through one replaceable presenter, by default one built on QMessageBox.
 * The helpers fix the caption, icon and buttons for each kind of message. The current presenter
 * and the application title are file-level state shared by every call.
 */
#include "ui/messages.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace ui {
namespace {

class DialogPresenter : public MessagePresenter
{
public:
    MessageButton present(QWidget* parent, const Message& message) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(message.caption);
        box.setIcon(standardIcon(message.icon));
        // The program's texts break lines with "\r", which QMessageBox does not; for example
        // "Linha 1\rLinha 2" becomes two lines.
        box.setText(QString(message.text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        QMessageBox::StandardButtons buttons;
        // Translates each set flag of the four into its standard button; None adds nothing.
        for (const MessageButton button :
             {MessageButton::Ok, MessageButton::Yes, MessageButton::No, MessageButton::Cancel})
            if (message.buttons.testFlag(button))
                buttons |= standardButton(button);
        box.setStandardButtons(buttons);
        // With None, QMessageBox keeps its own choice of default button.
        if (message.defaultButton != MessageButton::None)
            box.setDefaultButton(standardButton(message.defaultButton));
        // exec returns the standard button chosen; any result other than the four maps to None.
        switch (box.exec()) {
        case QMessageBox::Ok:
            return MessageButton::Ok;
        case QMessageBox::Yes:
            return MessageButton::Yes;
        case QMessageBox::No:
            return MessageButton::No;
        case QMessageBox::Cancel:
            return MessageButton::Cancel;
        default:
            return MessageButton::None;
        }
    }

private:
    static QMessageBox::StandardButton standardButton(MessageButton button)
    {
        switch (button) {
        case MessageButton::Ok:
            return QMessageBox::Ok;
        case MessageButton::Yes:
            return QMessageBox::Yes;
        case MessageButton::No:
            return QMessageBox::No;
        case MessageButton::Cancel:
            return QMessageBox::Cancel;
        case MessageButton::None:
            break;
        }
        return QMessageBox::NoButton;
    }

    static QMessageBox::Icon standardIcon(MessageIcon icon)
    {
        switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Information:
            break;
        }
        // Information is also the fallback for any icon value not listed.
        return QMessageBox::Information;
    }
};

DialogPresenter dialogPresenter;
// Starts on the dialog presenter; tests may swap in their own.
MessagePresenter* currentPresenter = &dialogPresenter;
QString applicationTitle;

} // namespace

void SetApplicationTitle(const QString& title)
{
    applicationTitle = title;
}

QString ApplicationTitle()
{
    // An empty title falls back to the application's name, so setting "" restores the default.
    return applicationTitle.isEmpty() ? QCoreApplication::applicationName() : applicationTitle;
}

void SetMessagePresenter(MessagePresenter* presenter)
{
    // A null argument restores the dialog presenter, so currentPresenter is never null and
    // ShowMessage can call it directly.
    currentPresenter = presenter ? presenter : &dialogPresenter;
}

MessageButton ShowMessage(const Message& message, QWidget* parent)
{
    return currentPresenter->present(parent, message);
}

void ShowError(const QString& text, QWidget* parent)
{
    ShowMessage({QStringLiteral("Erro"), MessageIcon::Error, MessageButton::Ok, text}, parent);
}

void ShowNotWritten(const QString& path, QWidget* parent)
{
    ShowError(QStringLiteral("Não foi possível gravar o arquivo ") + path, parent);
}

void ShowWarning(const QString& text, QWidget* parent)
{
    ShowMessage({QStringLiteral("Atenção"), MessageIcon::Warning, MessageButton::Ok, text}, parent);
}

bool AskYesNo(const QString& text, MessageIcon icon, QWidget* parent, MessageButton defaultButton)
{
    const Message question{QStringLiteral("Atenção"), icon, MessageButton::Yes | MessageButton::No, text,
                           defaultButton};
    // Every answer other than Yes, including No and None, counts as false.
    return ShowMessage(question, parent) == MessageButton::Yes;
}

void ShowInformation(const QString& text, QWidget* parent)
{
    ShowMessage({ApplicationTitle(), MessageIcon::Information, MessageButton::Ok, text}, parent);
}

void ShowTitledError(const QString& text, QWidget* parent)
{
    ShowMessage({ApplicationTitle(), MessageIcon::Error, MessageButton::Ok, text}, parent);
}

} // namespace ui
