#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// "Configuração do Gráfico...": which curves the live graph of the next evaluation shows.
// Reads and writes the five graph keys of the configuration file (Paths().configFile).
class TfrmConfGrafico : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConfGrafico(QWidget* parent = nullptr);

private:
    void updateConfirmar();
    void confirmar();

    QCheckBox* cpVE_;
    QCheckBox* cpVEMed_;
    QCheckBox* cpVE4_;
    QCheckBox* cpFC_;
    QCheckBox* cpVO2_;
    QPushButton* btConfirmar_;
};
