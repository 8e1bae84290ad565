/*
 * Edits two flags read once from the current station settings: whether "FC Med" is shown and
 * whether the FC x FC Med log is written. On confirm it writes both. It accepts only when both
 * writes succeed; otherwise it reports the settings file path and stays open.
 */
#include "setup/frmparametrosfcmed.h"

#include "store/settings.h"
#include "ui/dialogbuttons.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmParametrosFCMed::TfrmParametrosFCMed(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParametrosFCMed"));
    setWindowTitle(QStringLiteral("Parâmetros FC Med"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::ApplyWindowLook(this);

    const StationSettings settings = StationSettings::current();
    auto* panel = new ui::PicturePanel(QStringLiteral("imCadastro"), this);
    m_exibir = new QCheckBox(QStringLiteral("Exibir FC Med"), panel);
    m_exibir->setObjectName(QStringLiteral("cbFCMed_Exibir"));
    m_exibir->setChecked(settings.aquisicaoFCMed());
    m_log = new QCheckBox(QStringLiteral("Gravar Log FC x FC Med"), panel);
    m_log->setObjectName(QStringLiteral("cbFC_Log"));
    m_log->setChecked(settings.logFCFCMed());
    auto* boxes = new QVBoxLayout(panel);
    boxes->setContentsMargins(12, 8, 12, 8);
    boxes->addWidget(m_exibir);
    boxes->addWidget(m_log);

    const ui::ConfirmCancel buttons = ui::MakeConfirmCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel);
    layout->addLayout(buttons.row);
    ui::InstallEnterMovesOn(this);

    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmParametrosFCMed::confirmar);
}

void TfrmParametrosFCMed::confirmar()
{
    StationSettings settings = StationSettings::current();
    // With ||, a failed first write skips the second. A failure of the second leaves the first
    // already written.
    if (!settings.setAquisicaoFCMed(m_exibir->isChecked()) || !settings.setLogFCFCMed(m_log->isChecked())) {
        // Nothing is taken as saved that was not.
        ui::ShowNotWritten(settings.path(), this);
        return;
    }
    accept();
}
