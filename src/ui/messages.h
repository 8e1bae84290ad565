#pragma once

#include <QFlags>
#include <QString>

class QWidget;

// Every message box of the station goes through here, so tests can read what would be shown
// and answer questions without a dialog.
namespace ui {

enum class MessageIcon { Error, Warning, Question, Information };

enum class MessageButton { None = 0, Ok = 1, Yes = 2, No = 4, Cancel = 8 };
Q_DECLARE_FLAGS(MessageButtons, MessageButton)

struct Message
{
    QString caption;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButton::Ok;
    QString text; // as the program words it; "\r" breaks lines
    // The button Enter presses; None leaves the toolkit's choice (the first of OK and Yes).
    MessageButton defaultButton = MessageButton::None;
};

class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    // Shows the message modally and returns the button chosen.
    virtual MessageButton present(QWidget* parent, const Message& message) = 0;
};

// The application's title, the caption of information messages and of failures raised to the
// application: the program's name until the program sets its title.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Replaces the presenter (tests); nullptr restores the standard message box.
void SetMessagePresenter(MessagePresenter* presenter);

MessageButton ShowMessage(const Message& message, QWidget* parent = nullptr);

// Caption "Erro", error icon, OK.
void ShowError(const QString& text, QWidget* parent = nullptr);
// A file that could not be written (caption "Erro"): "Não foi possível gravar o arquivo " + path.
void ShowNotWritten(const QString& path, QWidget* parent = nullptr);
// Caption "Atenção", warning icon, OK.
void ShowWarning(const QString& text, QWidget* parent = nullptr);
// Caption "Atenção", Yes and No; true for Yes. A question whose Yes throws work away gives No as
// the default button, so that Enter keeps it.
bool AskYesNo(const QString& text, MessageIcon icon = MessageIcon::Question, QWidget* parent = nullptr,
              MessageButton defaultButton = MessageButton::None);
// Caption = the application's title, information icon, OK.
void ShowInformation(const QString& text, QWidget* parent = nullptr);
// A failed check raised to the application: caption = the application's title, error icon, OK.
void ShowTitledError(const QString& text, QWidget* parent = nullptr);

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::MessageButtons)
