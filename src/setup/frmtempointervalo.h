#pragma once

#include "setup/countdown.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "Mudança de Estágio": the countdown to the next stage, shown during a test without blocking
// and on top of the main window. Every second (tmInterseg) it shows the time left, beeps short in
// the last five seconds and long at the change, then hands the next stage's load to the main
// window's load display and hides. "C&ancelar" asks "Interromper Avaliação?"; Yes hides the
// window and tells the evaluation run to stop the test.
//
// The run makes one window per test, shows it with ShowStageChange 5 seconds before a stage ends,
// and frees it at the end of the test with deleteLater() only: the stop may come from this
// window's own button, whose handler is still running then.
class TfrmTempoIntervalo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTempoIntervalo(QWidget* parent = nullptr);

    // Called at the end of the countdown with the next stage's load text, as shown.
    void setOnCountdownOver(std::function<void(const QString& carga)> handler)
    {
        m_countdownOver = std::move(handler);
    }
    // Called when the evaluator chose to interrupt the evaluation.
    void setOnInterrupt(std::function<void()> handler) { m_interrupt = std::move(handler); }

    // Fills the window (stages left as two digits, seconds left, the next stage's load), shows it
    // and starts the countdown.
    void ShowStageChange(int estagiosRestantes, int segundos, const StageLoad& proximaCarga);
    int remaining() const { return m_remaining; }

public slots:
    // Asks "Interromper Avaliação?"; on Yes hides the window and calls the interrupt handler.
    void reject() override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void tick();

    std::function<void(const QString&)> m_countdownOver;
    std::function<void()> m_interrupt;
    int m_remaining = 0;
    QLineEdit* cpEstagio;
    QLineEdit* cpTempo;
    QLabel* lbCarga;
    QLineEdit* cpCarga;
    QPushButton* btCancelar;
    QTimer* tmInterseg;
};
