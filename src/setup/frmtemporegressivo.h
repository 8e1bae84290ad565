#pragma once

#include <QDialog>

class InterfaceLink;
class QLabel;
class QPushButton;
class QTimer;

// "Tempo Regressivo": the countdown before a test. Every second (tmTempo) it acknowledges the
// Interface on the link thread (InterfaceLink::post), so the Interface keeps reading, and shows
// the time left; the last five seconds beep short, the end beeps long and confirms. Cancelling
// asks first.
//
// Use: TfrmTempoRegressivo dialog(link, parent); dialog.StartCountdown(seconds); dialog.exec():
// Accepted when the time has run out, Rejected when the evaluator interrupted the evaluation.
class TfrmTempoRegressivo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTempoRegressivo(InterfaceLink& link, QWidget* parent = nullptr);

    // Sets the time left ("TempoRegressivo", above 0) and enables the timer.
    void StartCountdown(int seconds);
    int remaining() const { return m_remaining; }

public slots:
    // Asks "Interromper Avaliação?" and closes only on Yes.
    void reject() override;

private:
    void tick();

    InterfaceLink& m_link;
    int m_remaining = 0;
    QLabel* cpTempo;
    QPushButton* btCancelar;
    QTimer* tmTempo;
};
