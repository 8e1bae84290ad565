/*
 * Builds the Confirm/Cancel row. The buttons are parented to the dialog, but the row comes back
 * unparented for the caller's layout. Only Cancel is wired here, so the caller connects Confirm.
 */
#include "ui/dialogbuttons.h"

#include "ui/pictures.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

ConfirmCancel MakeConfirmCancel(QDialog* dialog)
{
    ConfirmCancel buttons{new QHBoxLayout, new QPushButton(QStringLiteral("&Confirmar"), dialog),
                          new QPushButton(QStringLiteral("C&ancelar"), dialog)};
    buttons.confirm->setObjectName(QStringLiteral("btConfirmar"));
    buttons.confirm->setIcon(Picture(QStringLiteral("imDialogOkApply")));
    buttons.cancel->setObjectName(QStringLiteral("btCancelar"));
    buttons.cancel->setIcon(Picture(QStringLiteral("imDialogCancel")));
    // With auto-default off, neither button becomes the dialog's default when it gets focus, so
    // Enter pressed elsewhere does not click it.
    for (QPushButton* button : {buttons.confirm, buttons.cancel})
        button->setAutoDefault(false);
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.confirm);
    buttons.row->addWidget(buttons.cancel);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

} // namespace ui
