#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

class QVBoxLayout;

namespace ui {
class HeadingStrip;
}

// Pieces the sensor check and the calibration share: framed panels with a white heading over a
// white body, and large Courier New numbers.

// A heading strip over a white body; the caller fills body().
class HeadedPanel : public QWidget
{
    Q_OBJECT
public:
    explicit HeadedPanel(const QString& caption, QWidget* parent = nullptr);

    ui::HeadingStrip* heading() const { return m_heading; }
    QWidget* body() const { return m_body; }
    QVBoxLayout* bodyLayout() const { return m_bodyLayout; }

private:
    ui::HeadingStrip* m_heading;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
};

// Courier New bold at a size in pixels, the numbers' font.
QFont NumberFont(int pixels);

// A number display: centred, bold Courier New in a colour; tells when it is clicked.
class NumberDisplay : public QLabel
{
    Q_OBJECT
public:
    NumberDisplay(const QString& text, int pixels, const QColor& colour, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The displays' colours.
inline const QColor CalibrationNumberColour{255, 128, 0};
inline const QColor SensorCheckNumberColour{0, 128, 0};
