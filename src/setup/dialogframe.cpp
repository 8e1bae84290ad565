/*
 * Lays a small dialog out in one call: a heading strip, a framed picture panel holding the given
 * body, right-aligned buttons below it, a fixed size, and centring on the main window.
 */
#include "setup/dialogframe.h"

#include "ui/centeronmain.h"
#include "ui/look.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void FrameDialog(QDialog* dialog, const QString& caption, const QString& heading, QLayout* body,
                 const QList<QPushButton*>& buttons)
{
    dialog->setWindowTitle(caption);
    ui::ApplyWindowLook(dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new ui::HeadingStrip(heading));
    auto* panel = new ui::PicturePanel(QStringLiteral("imInicio"));
    panel->setLayout(body);
    body->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(ui::Framed(panel));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 0);
    row->addStretch();
    for (QPushButton* button : buttons) {
        // Auto-default is off on each button, so Enter never presses a focused one.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    layout->addLayout(row);
    // Sized before centring, so the centring uses the final size.
    dialog->adjustSize();
    ui::CenterOnMain(dialog);
}
