#pragma once

#include "evaluation/entryrules.h"

#include <QObject>
#include <functional>

class QLineEdit;
class QToolButton;
class ValuePanel;

// Typing a value into a live panel (the heart rate when it is typed by hand, the load in
// recovery): a field over the value in the value's font, shown while typing, an up-down spin
// button at the panel's right and an OK button at its left.
class ValueEntry : public QObject
{
    Q_OBJECT
public:
    // name: the panel's name ("FC" gives cpFC, spFC and btFCOK); enterConfirms: Enter in the field
    // acts as OK.
    ValueEntry(ValuePanel* panel, const QString& name, const QString& initialText, bool enterConfirms);

    QLineEdit* field() const { return m_field; }
    QToolButton* okButton() const { return m_ok; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

    // Where the field goes for what it holds; nullopt keeps it where it is.
    void setPlacing(std::function<std::optional<FieldPlace>(const QString& text)> placing);

    // The spin and OK buttons; without them the field closes too.
    void showButtons(bool shown);
    // Shows the field instead of the value, holding text, focused and all selected.
    void edit(const QString& text);
    // Puts text in the field (the spin buttons of the load).
    void setText(const QString& text);
    // Hides the field and disables OK: the value is shown again.
    void close();
    bool editing() const;

signals:
    void confirmed(const QString& text);
    void stepped(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged(const QString& text);
    void place();

    ValuePanel* m_panel;
    QLineEdit* m_field;
    QToolButton* m_up;
    QToolButton* m_down;
    QToolButton* m_ok;
    FieldPlace m_place{35, 130};
    std::function<std::optional<FieldPlace>(const QString&)> m_placing;
};
