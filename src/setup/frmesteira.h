#pragma once

#include "setup/treadmillentries.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;

// "Esteira": the treadmill's board and the laboratory's limits, stored in the "[Esteira]" section of
// the configuration file. The station reads them when it starts.
class TfrmEsteira : public QDialog
{
    Q_OBJECT
public:
    // configFile: where the section lives.
    explicit TfrmEsteira(const QString& configFile, QWidget* parent = nullptr);

private:
    void confirm();

    QString m_configFile;
    QLineEdit* m_serial;
    QComboBox* m_source;
    std::array<QLineEdit*, TreadmillFieldCount> m_fields{};
};
