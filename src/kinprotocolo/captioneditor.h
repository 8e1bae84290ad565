#pragma once

#include <QObject>

class QLabel;
class QLineEdit;

namespace bench {

// A caption the user renames in place: a double-click puts it into its hidden edit box, which
// takes the focus; Enter or leaving the box gives the caption the new text and shows it again.
class CaptionEditor : public QObject
{
    Q_OBJECT
public:
    // edit is placed over label and hidden; both stay owned by their parent.
    CaptionEditor(QLabel* label, QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin();
    void finish();

    QLabel* m_label;
    QLineEdit* m_edit;
};

} // namespace bench
