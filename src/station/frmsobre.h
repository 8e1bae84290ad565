#pragma once

#include <QDialog>

// "Sobre o Aerion": the station's picture and its version.
class TfrmSobre : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget* parent = nullptr);
};
