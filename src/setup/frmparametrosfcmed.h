#pragma once

#include <QDialog>

class QCheckBox;

// "Parâmetros FC Med": whether a test shows the "FC Med" panel and whether each saved evaluation
// writes its heart-rate log; written to the configuration file on "&Confirmar".
class TfrmParametrosFCMed : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmParametrosFCMed(QWidget* parent = nullptr);

private:
    void confirmar();

    QCheckBox* m_exibir;
    QCheckBox* m_log;
};
