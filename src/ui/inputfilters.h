#pragma once

#include <QObject>
#include <QSpinBox>

class QLineEdit;

// The station's input conventions, applied to each window's controls.
namespace ui {

// Enter moves the focus to the next control (push buttons, grids, multi-line fields and the
// controls marked by KeepEnter keep Enter for themselves).
void InstallEnterMovesOn(QWidget* window);
// A control that acts on Enter itself, which InstallEnterMovesOn then leaves alone.
void KeepEnter(QWidget* control);

// Registry text fields turn what is typed or pasted into upper case.
void MakeUpperCase(QLineEdit* field);

// Number fields take only digits and the decimal comma (backspace, tab and the cursor keys
// keep working); typed letters and pasted text with other characters are refused.
void MakeNumberField(QLineEdit* field);

// A number spinner that takes digits only, like the number fields. Qt's own spin box reads a '.'
// as a thousands separator once its range reaches 1000, so "90.5" would silently become 905
// behind a text that no rule of the window can read.
class NumberSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

    QValidator::State validate(QString& text, int& position) const override;
};

// Turns every mouse-wheel turn into a Down (towards the user) or Up arrow key press on the
// focused control, so lists and fields move as with the arrow keys. Installed on the application.
class WheelToArrowKeys : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
