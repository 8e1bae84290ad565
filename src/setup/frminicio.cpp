/*
 * Lets the test start only while the Interface is found. The constructor starts a 500 ms timer,
 * and showEvent looks once at once, so the button state is right before the first timeout.
 * lookAtInterface maps the Interface sensor code to a message, a picture and whether "&Iniciar" is
 * enabled. Cancelling goes through the overridden reject, so Escape and the close box also ask
 * first. The timer stops when the dialog finishes.
 */
#include "setup/frminicio.h"

#include "link/stationlink.h"
#include "setup/dialogframe.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int TickMs = 500;

} // namespace

TfrmInicio::TfrmInicio(const StationLink& link, QWidget* parent)
    : QDialog(parent), m_link(link),
      lbAguardando(new QLabel(QStringLiteral("Aguardando ínicio do teste..."))), lbInterface(new QLabel),
      imSensor(new QLabel), btIniciar(MakeButton(QStringLiteral("&Iniciar"), "btIniciar")),
      btCancelar(MakeButton(QStringLiteral("C&ancelar"), "btCancelar")), tmMiniSensor(new QTimer(this))
{
    setObjectName(QStringLiteral("frmInicio"));
    lbAguardando->setObjectName(QStringLiteral("lbAguardando"));
    lbAguardando->setFont(ui::ArialPixels(16, true));
    lbInterface->setObjectName(QStringLiteral("lbInterface"));
    // Sized to the "não encontrada" message, so the dialog does not change width as the message
    // changes.
    lbInterface->setMinimumWidth(
        lbInterface->fontMetrics().horizontalAdvance(QStringLiteral("Interface do Aerion não encontrada!")));
    imSensor->setObjectName(QStringLiteral("imSensor"));
    imSensor->setFixedSize(24, 24);
    btIniciar->setIcon(ui::Picture(QStringLiteral("imSystemRun")));
    // Disabled until the first look finds the Interface.
    btIniciar->setEnabled(false);
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    tmMiniSensor->setObjectName(QStringLiteral("tmMiniSensor"));
    tmMiniSensor->setInterval(TickMs);

    auto* body = new QGridLayout;
    body->setVerticalSpacing(12);
    body->addWidget(lbAguardando, 0, 0, 1, 2, Qt::AlignCenter);
    body->addWidget(imSensor, 1, 0);
    body->addWidget(lbInterface, 1, 1);
    FrameDialog(this, QStringLiteral("Início..."), QStringLiteral("Início"), body, {btIniciar, btCancelar});

    connect(tmMiniSensor, &QTimer::timeout, this, &TfrmInicio::lookAtInterface);
    connect(btIniciar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmInicio::reject);
    connect(this, &QDialog::finished, tmMiniSensor, &QTimer::stop);
    tmMiniSensor->start();
}

void TfrmInicio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Looks right away instead of waiting up to 500 ms for the first timeout.
    lookAtInterface();
}

void TfrmInicio::lookAtInterface()
{
    const int code = m_link.GetSensorIcon(SensorInterface);
    bool present = false;
    switch (code) {
    // Green and yellow both count as present, and both show the green picture.
    case SensorGreen:
    case SensorYellow:
        present = true;
        lbInterface->setText(QStringLiteral("Interface do Aerion encontrada!"));
        break;
    case SensorRed:
        lbInterface->setText(QStringLiteral("Interface do Aerion não encontrada!"));
        break;
    case SensorGrey:
        lbInterface->setText(QStringLiteral("Interface do Aerion desabilitada!"));
        break;
    // An unknown code only disables "&Iniciar", leaving the text and the picture as they were.
    default:
        btIniciar->setEnabled(false);
        return;
    }
    imSensor->setPixmap(ui::SensorPicture(SensorInterface, present ? SensorGreen : code));
    btIniciar->setEnabled(present);
}

void TfrmInicio::reject()
{
    // No is the default, so pressing Enter without choosing keeps the dialog open.
    if (ui::AskYesNo(QStringLiteral("Interromper Avalição?"), ui::MessageIcon::Question, this,
                     ui::MessageButton::No))
        QDialog::reject();
}
