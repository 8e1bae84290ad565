#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

class TreadmillLink;

// The treadmill's row of the live window: the large "PARAR ESTEIRA" button, the set speed and grade
// beside the measured grade, and the board's warnings in red. Shown only when the station drives a
// treadmill.
class TreadmillPanel : public QWidget
{
    Q_OBJECT
public:
    TreadmillPanel(TreadmillLink& link, std::function<void()> stop, QWidget* parent = nullptr);

private:
    void showValues();

    QPushButton* m_stop;
    QLabel* m_values;
    QLabel* m_warning;
    double m_kmh = 0;
    double m_grade = 0;
    QString m_measured = QStringLiteral("--");
};

// F12 and the Pause key stop the treadmill from whatever window has the focus, an open dialog
// included: a filter on the whole application.
class TreadmillStopKeys : public QObject
{
public:
    TreadmillStopKeys(std::function<void()> stop, QObject* parent) : QObject(parent), m_stop(std::move(stop))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_stop;
};
