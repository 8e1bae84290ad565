#pragma once

#include "setup/restheartrate.h"

#include <QDialog>
#include <memory>
#include <optional>

class InterfaceLink;
class QLabel;
class QPushButton;
class QTimer;

// "FC de Repouso": reads the rest heart rate from the Interface while it is shown. Every 100 ms
// (tmLeitura) one tick of RestHeartRateReader runs on the link thread (InterfaceLink::post); the
// window shows what it reports and never waits for the device. A tick still under way when the
// next is due makes that one wait its turn.
//
// Polling must be off. Use:
//     TfrmFCRepouso dialog(link, parent);
//     dialog.StartReading();
//     if (dialog.exec() == QDialog::Accepted)
//         if (const std::optional<int> rate = dialog.restHeartRate()) ...
// The link state the reading reaches stays, so a test started afterwards finds the Interface
// already reading.
class TfrmFCRepouso : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFCRepouso(InterfaceLink& link, QWidget* parent = nullptr);

    // Enables the reading timer.
    void StartReading();
    // The rate shown when "&Obter FC" closed the window; nothing while "--" was shown.
    std::optional<int> restHeartRate() const { return m_rate; }
    // Whether a tick is under way on the link thread.
    bool tickUnderWay() const { return m_underWay; }

private:
    void tick();
    void showTick(const RestHeartRateShown& shown);

    InterfaceLink& m_link;
    std::shared_ptr<RestHeartRateReader> m_reader = std::make_shared<RestHeartRateReader>();
    std::optional<int> m_rate;
    bool m_underWay = false;

    QLabel* instFCRepouso;
    QLabel* cpObs;
    QLabel* imFC;
    QPushButton* btTestar;
    QPushButton* btCancelar;
    QTimer* tmLeitura;
};
