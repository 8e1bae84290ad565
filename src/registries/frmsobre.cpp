/*
 * Builds the about dialog: the stored picture, the version text and one default OK button that
 * accepts, stacked in a column and centred on the main window.
 */
#include "registries/frmsobre.h"

#include "core/version.h"
#include "registries/windowparts.h"
#include "ui/centeronmain.h"
#include "ui/look.h"
#include "ui/pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o Aerion"));
    ui::ApplyWindowLook(this);

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("imSobre"));
    picture->setPixmap(ui::Picture(QStringLiteral("imSobre")));
    picture->setAlignment(Qt::AlignCenter);
    auto* versao = new QLabel(QStringLiteral("Versão: ") + FileVersionText());
    versao->setObjectName(QStringLiteral("lbVersao"));
    versao->setAlignment(Qt::AlignCenter);
    auto* ok = MakeButton(QStringLiteral("&OK"), "btOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // The layout fixes the dialog at the size of its contents, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(picture);
    layout->addWidget(versao);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Sized before centring, so the centring works with the final size of the dialog.
    adjustSize();
    ui::CenterOnMain(this);
}
