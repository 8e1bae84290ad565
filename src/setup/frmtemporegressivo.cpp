/*
 * Runs the countdown before a test as a modal dialog. StartCountdown sets the seconds, shows them
 * and starts the timer. Each tick first posts an acknowledge-and-purge job to the link thread,
 * then advances the countdown. At the end it beeps, stops the timer and accepts. Cancel goes
 * through the overridden reject, which closes only on Yes. Whatever way the dialog finishes, the
 * finished connection stops the timer.
 */
#include "setup/frmtemporegressivo.h"

#include "link/fixedframes.h"
#include "link/framelayer.h"
#include "link/interfacelink.h"
#include "setup/beeps.h"
#include "setup/countdown.h"
#include "setup/dialogframe.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmTempoRegressivo::TfrmTempoRegressivo(InterfaceLink& link, QWidget* parent)
    : QDialog(parent), m_link(link), cpTempo(new QLabel),
      btCancelar(MakeButton(QStringLiteral("C&ancelar"), "btCancelar")), tmTempo(new QTimer(this))
{
    setObjectName(QStringLiteral("frmTempoRegressivo"));
    cpTempo->setObjectName(QStringLiteral("cpTempo"));
    cpTempo->setFont(ui::ArialPixels(48, true));
    cpTempo->setAlignment(Qt::AlignCenter);
    // The minimum width fits "000:00" in the large font, so the label does not resize as the
    // digits change.
    cpTempo->setMinimumWidth(cpTempo->fontMetrics().horizontalAdvance(QStringLiteral("000:00")));
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    tmTempo->setObjectName(QStringLiteral("tmTempo"));
    tmTempo->setInterval(1000);

    auto* body = new QVBoxLayout;
    body->addWidget(cpTempo);
    FrameDialog(this, QStringLiteral("Tempo Regressivo"), QStringLiteral("Tempo Regressivo"), body,
                {btCancelar});

    connect(tmTempo, &QTimer::timeout, this, &TfrmTempoRegressivo::tick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmTempoRegressivo::reject);
    // A rejected dialog never reaches the stop in tick, so this connection stops the timer on
    // every result.
    connect(this, &QDialog::finished, tmTempo, &QTimer::stop);
}

void TfrmTempoRegressivo::StartCountdown(int seconds)
{
    m_remaining = seconds;
    cpTempo->setText(CountdownText(seconds));
    tmTempo->start();
}

void TfrmTempoRegressivo::tick()
{
    // The Interface is told each second that its readings are taken, so it keeps sending them.
    m_link.post([](InterfacePoller& poller) {
        SendFrame(poller.port(), FrameAcknowledge());
        PurgePort(poller.port());
    });
    // The acknowledgment is posted before the check, so the Interface is acknowledged in the final
    // second too.
    if (!CountDownOneSecond(m_remaining, [this](const QString& text) { cpTempo->setText(text); }))
        return;
    PlayBeep(Beep::Final);
    tmTempo->stop();
    // exec() returns Accepted only from here, when the time has run out.
    accept();
}

void TfrmTempoRegressivo::reject()
{
    // On No the dialog stays open and the timer, never stopped, keeps counting.
    if (ui::AskYesNo(QStringLiteral("Interromper Avaliação?"), ui::MessageIcon::Question, this,
                     ui::MessageButton::No))
        QDialog::reject();
}
