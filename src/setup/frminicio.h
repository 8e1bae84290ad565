#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class StationLink;

// "Início...": waits for the evaluator to start the test, which "&Iniciar" allows only while the
// main window's Interface icon says the Interface is there (green or yellow). Every 500 ms
// (tmMiniSensor) it looks at that icon again. Cancelling asks first.
//
// Use: shown modally with polling on; Accepted starts the test, Rejected abandons it.
class TfrmInicio : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInicio(const StationLink& link, QWidget* parent = nullptr);

public slots:
    // Asks "Interromper Avalição?" and closes only on Yes.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lookAtInterface();

    const StationLink& m_link;
    QLabel* lbAguardando;
    QLabel* lbInterface;
    QLabel* imSensor;
    QPushButton* btIniciar;
    QPushButton* btCancelar;
    QTimer* tmMiniSensor;
};
