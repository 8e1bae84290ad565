#pragma once

#include "link/communicationtest.h"

#include <QDialog>

class InterfaceLink;
class QLabel;
class QPushButton;
class QTreeWidget;

// The communication dialog: the system's serial ports with their availability, a communication
// test of the selected one, and the choice of the Interface's port. The port work runs on the
// link thread; the dialog stays responsive meanwhile.
//
// The Interface port must be closed before (InterfaceLink::stopInterface).
class TfrmConfCOM : public QDialog
{
    Q_OBJECT
public:
    // storedPort: "Serial"; hardwareCode: HardwareCode, changed by the tests that meet a device.
    TfrmConfCOM(InterfaceLink& link, const QString& storedPort, int hardwareCode, QWidget* parent = nullptr);

    QString selectedPort() const { return m_selectedPort; }
    int hardwareCode() const { return m_hardwareCode; }
    bool testing() const { return m_testing; }

public slots:
    void reject() override;

private:
    void showPorts(const QList<PortAvailability>& ports);
    void rowChosen();
    void startTest();
    void testDone(const CommunicationResult& result);

    InterfaceLink& m_link;
    QString m_storedPort;
    int m_hardwareCode;
    QString m_selectedPort;
    bool m_testing = false;
    bool m_confirmBeforeTest = false;

    QLabel* m_status;
    QTreeWidget* m_ports;
    QPushButton* m_test;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};
