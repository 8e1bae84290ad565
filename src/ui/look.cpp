/*
 * Paints the station's look. Backgrounds are set through the palette. The heading strip is drawn
 * from three pictures with a caption over them, and a picture panel stretches one picture across
 * itself. The strip's setters only store the value and call update(), so the change shows at the
 * next paint.
 */
#include "ui/look.h"

#include "ui/fonts.h"
#include "ui/pictures.h"

#include <QHBoxLayout>
#include <QPainter>

namespace ui {

void ApplyBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without autoFillBackground a child widget does not paint its Window colour, so the palette
    // change alone would not show.
    widget->setAutoFillBackground(true);
}

void ApplyWindowLook(QWidget* window)
{
    ApplyBackground(window, WindowBackground);
}

HeadingStrip::HeadingStrip(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption)
{
    setFixedHeight(HeadingStripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HeadingStrip::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void HeadingStrip::setCaptionPixelSize(int pixels)
{
    m_pixelSize = pixels;
    update();
}

void HeadingStrip::setCaptionAlignment(Qt::Alignment alignment, int inset)
{
    m_alignment = alignment;
    m_inset = inset;
    update();
}

QSize HeadingStrip::sizeHint() const
{
    return {200, HeadingStripHeight};
}

void HeadingStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap left = Picture(QStringLiteral("imMoldura_canto_esq"));
    const QPixmap middle = Picture(QStringLiteral("imMoldura_centro"));
    const QPixmap right = Picture(QStringLiteral("imMoldura_canto_dir"));
    const int h = height();
    painter.drawPixmap(QRect(0, 0, left.width(), h), left);
    // The middle piece is stretched over the width left between the two corners, which keep their
    // own widths.
    painter.drawPixmap(QRect(left.width(), 0, width() - left.width() - right.width(), h), middle);
    painter.drawPixmap(QRect(width() - right.width(), 0, right.width(), h), right);

    painter.setFont(ArialPixels(m_pixelSize, true));
    painter.setPen(Qt::white);
    // The inset narrows the text rectangle at both ends, but it keeps the full height so vertical
    // alignment works within the strip.
    painter.drawText(rect().adjusted(m_inset, 0, -m_inset, 0), static_cast<int>(m_alignment), m_caption);
}

PicturePanel::PicturePanel(const QString& picture, QWidget* parent) : QWidget(parent), m_picture(picture) {}

void PicturePanel::paintEvent(QPaintEvent*)
{
    // The picture is stretched to the whole widget; its aspect ratio is not kept.
    QPainter(this).drawPixmap(rect(), Picture(m_picture));
}

QLayout* Framed(QWidget* panel)
{
    auto* framed = new QHBoxLayout;
    // The window's margin: 8 pixels at the sides, 4 above and below.
    framed->setContentsMargins(8, 4, 8, 4);
    framed->addWidget(panel);
    return framed;
}

} // namespace ui
