/*
 * Builds the modal "Sobre o Aerion" dialog: a framed picture panel holding the default logo and
 * the file version, above a centred OK button that accepts the dialog.
 */
#include "station/frmsobre.h"

#include "core/version.h"
#include "registries/laboratoryrules.h"
#include "ui/look.h"
#include "ui/windowparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o Aerion"));
    ui::ApplyWindowLook(this);

    auto* panel = new ui::PicturePanel(QStringLiteral("imSobre"));
    panel->setObjectName(QStringLiteral("imSobre"));
    auto* logo = new QLabel;
    logo->setPixmap(QPixmap::fromImage(DefaultLogo()));
    logo->setAlignment(Qt::AlignCenter);
    auto* versao = new QLabel(QStringLiteral("Versão: ") + FileVersionText());
    versao->setObjectName(QStringLiteral("lbVersao"));
    versao->setAlignment(Qt::AlignCenter);
    // The logo and the version are laid out on the picture panel itself, with wide margins around
    // them.
    auto* content = new QVBoxLayout(panel);
    content->setContentsMargins(48, 32, 48, 32);
    content->setSpacing(16);
    content->addWidget(logo);
    content->addWidget(versao);

    auto* ok = MakeButton(QStringLiteral("&OK"), "btOK");
    // As the default button, Enter closes the dialog as well.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->addLayout(ui::Framed(panel));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);
    adjustSize();
}
