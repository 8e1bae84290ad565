#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class StationLink;

// "Parâmetros": the sampling period, the countdown before a test, the heart-rate acquisition mode
// and the ventilation calibration index, written to the configuration file on "&Confirmar" only.
// It opens the mean-heart-rate options and the calibration, which reads the Interface through the
// station's link.
class TfrmParametros : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmParametros(StationLink& station, QWidget* parent = nullptr);

    bool automaticAcquisition() const { return m_automatic; }
    bool thirtySecondMark() const { return m_thirtySecondMark; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseMode(bool automatic);
    void openMeanHeartRate();
    void openCalibration();
    void confirmar();

    StationLink& m_station;
    // The choices while the dialog is open.
    bool m_automatic = true;
    bool m_thirtySecondMark = false;

    QComboBox* m_tempoAmostragem;
    QSpinBox* m_tempoRegressivo;
    QRadioButton* m_automatica;
    QRadioButton* m_manual;
    QCheckBox* m_exibirFC30s;
    QLineEdit* m_ic;
};
