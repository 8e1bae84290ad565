/*
 * Renames a label in place by swapping it with a line edit. The filter on the label turns a
 * double-click into begin, which lays the edit over the label with the label's text.
 * editingFinished runs finish, which copies the text back and swaps the two again.
 */
#include "kinprotocolo/captioneditor.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace bench {

// Parented to label, so the editor lives exactly as long as the label does.
CaptionEditor::CaptionEditor(QLabel* label, QLineEdit* edit) : QObject(label), m_label(label), m_edit(edit)
{
    m_edit->hide();
    m_label->installEventFilter(this);
    connect(m_edit, &QLineEdit::editingFinished, this, &CaptionEditor::finish);
}

bool CaptionEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonDblClick) {
        begin();
        return true;
    }
    return false;
}

void CaptionEditor::begin()
{
    m_edit->setGeometry(m_label->geometry());
    m_edit->setText(m_label->text());
    m_edit->show();
    m_edit->setFocus();
    m_label->hide();
}

void CaptionEditor::finish()
{
    // An editingFinished that arrives after the box is already hidden is ignored, so it cannot
    // overwrite the label.
    if (m_edit->isHidden())
        return;
    m_label->setText(m_edit->text());
    m_label->show();
    m_edit->hide();
}

} // namespace bench
