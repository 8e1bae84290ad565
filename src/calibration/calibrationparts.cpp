/*
 * Builds the widgets the two calibration dialogs share. A panel stacks a heading strip over a
 * white body whose layout callers fill. A helper gives the bold fixed-pitch number font at a pixel
 * size. A centred, coloured label emits clicked on a left press.
 */
#include "calibration/calibrationparts.h"

#include "ui/look.h"

#include <QMouseEvent>
#include <QVBoxLayout>

HeadedPanel::HeadedPanel(const QString& caption, QWidget* parent)
    : QWidget(parent), m_heading(new ui::HeadingStrip(caption, this)), m_body(new QWidget(this)),
      m_bodyLayout(new QVBoxLayout(m_body))
{
    ui::ApplyBackground(m_body, Qt::white);
    m_bodyLayout->setContentsMargins(6, 4, 6, 6);
    m_bodyLayout->setSpacing(4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_heading);
    // Stretch factor 1 gives the body all extra height, so the heading keeps its own size.
    layout->addWidget(m_body, 1);
}

QFont NumberFont(int pixels)
{
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

NumberDisplay::NumberDisplay(const QString& text, int pixels, const QColor& colour, QWidget* parent)
    : QLabel(text, parent)
{
    setFont(NumberFont(pixels));
    setAlignment(Qt::AlignCenter);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

void NumberDisplay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    // The press still reaches QLabel, so the signal adds to the label's handling rather than
    // replacing it.
    QLabel::mousePressEvent(event);
}
