/*
 * Shows the stage-change countdown as a non-modal window that stays on top. ShowStageChange fills
 * the three figures, sets m_remaining and starts the one-second timer. Each tick lets
 * CountDownOneSecond update the time text. When that reports the end, tick stops the timer and
 * beeps at zero. It then passes the shown load text to the countdown-over handler and hides the
 * window. Hiding always stops the timer. Cancel goes through the overridden reject, which asks
 * first; on Yes it closes the window and calls the interrupt handler.
 */
#include "setup/frmtempointervalo.h"

#include "core/format.h"
#include "setup/beeps.h"
#include "setup/dialogframe.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The large centred figures of the stage change.
QLineEdit* MakeFigure(const char* objectName)
{
    QLineEdit* field = MakeShown(objectName, 110);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(ui::ArialPixels(20, true));
    return field;
}

} // namespace

TfrmTempoIntervalo::TfrmTempoIntervalo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), cpEstagio(MakeFigure("cpEstagio")),
      cpTempo(MakeFigure("cpTempo")), lbCarga(new QLabel(QStringLiteral("Carga"))),
      cpCarga(MakeFigure("cpCarga")), btCancelar(MakeButton(QStringLiteral("C&ancelar"), "btCancelar")),
      tmInterseg(new QTimer(this))
{
    setObjectName(QStringLiteral("frmTempoIntervalo"));
    // The window is non-modal so the test's main window keeps working during the countdown.
    setModal(false);
    lbCarga->setObjectName(QStringLiteral("lbCarga"));
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    tmInterseg->setObjectName(QStringLiteral("tmInterseg"));
    // One tick per second; m_remaining counts seconds.
    tmInterseg->setInterval(1000);

    auto* body = new QFormLayout;
    body->setLabelAlignment(Qt::AlignRight);
    body->addRow(MakeLabel(QStringLiteral("Estágios Restantes"), cpEstagio), cpEstagio);
    body->addRow(MakeLabel(QStringLiteral("Tempo Restante"), cpTempo), cpTempo);
    body->addRow(lbCarga, cpCarga);
    FrameDialog(this, QStringLiteral("Mudança de Estágio"), QStringLiteral("Mudança de Estágio"), body,
                {btCancelar});

    connect(tmInterseg, &QTimer::timeout, this, &TfrmTempoIntervalo::tick);
    // Escape also reaches QDialog::reject, which is overridden here, so either way the user is
    // asked before interrupting.
    connect(btCancelar, &QPushButton::clicked, this, &TfrmTempoIntervalo::reject);
}

void TfrmTempoIntervalo::ShowStageChange(int estagiosRestantes, int segundos, const StageLoad& proximaCarga)
{
    m_remaining = segundos;
    cpEstagio->setText(ZeroPad(2, 0, estagiosRestantes));
    cpTempo->setText(CountdownText(segundos));
    lbCarga->setText(proximaCarga.caption);
    cpCarga->setText(proximaCarga.value);
    show();
    raise();
    // Restarting the timer resets its interval, so the first tick comes a full second after the
    // window is shown.
    tmInterseg->start();
}

void TfrmTempoIntervalo::tick()
{
    // The dialog goes on only once CountDownOneSecond reports the countdown finished; until then
    // only the time text changes.
    if (!CountDownOneSecond(m_remaining, [this](const QString& text) { cpTempo->setText(text); }))
        return;
    tmInterseg->stop();
    if (m_remaining == 0)
        PlayBeep(Beep::Final);
    --m_remaining;
    // Each handler is optional and checked before the call, since calling an empty std::function
    // throws.
    if (m_countdownOver)
        m_countdownOver(cpCarga->text());
    hide();
}

void TfrmTempoIntervalo::hideEvent(QHideEvent* event)
{
    // Hidden, by itself or by the run at a stage change, the countdown has nothing left to count.
    tmInterseg->stop();
    QDialog::hideEvent(event);
}

void TfrmTempoIntervalo::reject()
{
    if (!ui::AskYesNo(QStringLiteral("Interromper Avaliação?"), ui::MessageIcon::Question, this,
                      ui::MessageButton::No))
        return;
    // The window closes before the handler runs, so the handler sees it already closed.
    QDialog::reject();
    if (m_interrupt)
        m_interrupt();
}
