/*
 * Reads the rest heart rate in timed steps without blocking the window. Each timeout posts one
 * step of the shared reader to the link thread and marks a tick as under way. The step's result
 * comes back through a queued call to showTick, which clears the mark and updates the status, the
 * value and the heart picture. Timeouts that arrive while a tick is under way return without
 * posting. "&Obter FC" stops the timer, keeps the shown text as a number when it parses, and
 * accepts.
 */
#include "setup/frmfcrepouso.h"

#include "link/interfacelink.h"
#include "setup/dialogframe.h"
#include "ui/fonts.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int TickMs = 100;

// Off, and any value the switch does not list, fall through to "imIcnFCOff".
QString HeartPicture(HeartIcon icon)
{
    switch (icon) {
    case HeartIcon::On:
        return QStringLiteral("imIcnFCOn");
    case HeartIcon::Neutral:
        return QStringLiteral("imIcnFC");
    case HeartIcon::Off:
        break;
    }
    return QStringLiteral("imIcnFCOff");
}

} // namespace

TfrmFCRepouso::TfrmFCRepouso(InterfaceLink& link, QWidget* parent)
    : QDialog(parent), m_link(link), instFCRepouso(new QLabel(NoRateText)), cpObs(new QLabel),
      imFC(new QLabel), btTestar(MakeButton(QStringLiteral("&Obter FC"), "btTestar")),
      btCancelar(MakeButton(QStringLiteral("C&ancelar"), "btCancelar")), tmLeitura(new QTimer(this))
{
    setObjectName(QStringLiteral("frmFCRepouso"));
    instFCRepouso->setObjectName(QStringLiteral("instFCRepouso"));
    instFCRepouso->setFont(ui::ArialPixels(40, true));
    instFCRepouso->setAlignment(Qt::AlignCenter);
    instFCRepouso->setMinimumWidth(120);
    cpObs->setObjectName(QStringLiteral("cpObs"));
    cpObs->setAlignment(Qt::AlignCenter);
    // Room for two lines, because status texts can carry a line break after the '\r' replacement
    // in showTick.
    cpObs->setMinimumHeight(2 * cpObs->fontMetrics().lineSpacing());
    imFC->setObjectName(QStringLiteral("imFC"));
    imFC->setPixmap(ui::Picture(HeartPicture(HeartIcon::Off)));
    btTestar->setIcon(ui::Picture(QStringLiteral("imDialogOkApply")));
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    tmLeitura->setObjectName(QStringLiteral("tmLeitura"));
    tmLeitura->setInterval(TickMs);

    auto* body = new QGridLayout;
    auto* unit = new QLabel(QStringLiteral("bpm"));
    body->addWidget(imFC, 0, 0, Qt::AlignCenter);
    body->addWidget(instFCRepouso, 0, 1);
    body->addWidget(unit, 0, 2, Qt::AlignBottom);
    body->addWidget(cpObs, 1, 0, 1, 3);
    FrameDialog(this, QStringLiteral("FC de Repouso"), QStringLiteral("FC de Repouso"), body,
                {btTestar, btCancelar});

    connect(tmLeitura, &QTimer::timeout, this, &TfrmFCRepouso::tick);
    connect(btTestar, &QPushButton::clicked, this, [this] {
        tmLeitura->stop();
        bool number = false;
        // A text that is not a number, such as the no-rate text, leaves m_rate empty.
        const int rate = instFCRepouso->text().toInt(&number);
        m_rate = number ? std::optional<int>(rate) : std::nullopt;
        accept();
    });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Stops the timer however the dialog closes, including Escape and the close box.
    connect(this, &QDialog::finished, tmLeitura, &QTimer::stop);
}

void TfrmFCRepouso::StartReading()
{
    tmLeitura->start();
}

void TfrmFCRepouso::tick()
{
    // Keeps at most one step in flight on the link thread.
    if (m_underWay)
        return;
    m_underWay = true;
    // The answer comes back to the user-interface thread, and finds the window only while it
    // exists: a tick under way when the window closes is simply dropped.
    m_link.post([reader = m_reader, window = QPointer<TfrmFCRepouso>(this)](InterfacePoller& poller) {
        const RestHeartRateShown shown = reader->tick(poller);
        // Queued on the application object rather than on the window, because the window may be
        // gone. The QPointer then drops the result.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, shown] {
                if (window)
                    window->showTick(shown);
            },
            Qt::QueuedConnection);
    });
}

void TfrmFCRepouso::showTick(const RestHeartRateShown& shown)
{
    m_underWay = false;
    // Each part is updated only when present; absent parts keep what they showed before.
    if (shown.status)
        cpObs->setText(QString(*shown.status).replace(u'\r', u'\n'));
    if (shown.value)
        instFCRepouso->setText(*shown.value);
    if (shown.icon)
        imFC->setPixmap(ui::Picture(HeartPicture(*shown.icon)));
}
