#include "ui/look.h"

#include "ui/pictures.h"

#include <QPainter>

namespace ui {

void ApplyWindowLook(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, WindowBackground);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

HeadingStrip::HeadingStrip(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption)
{
    setFixedHeight(25);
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

QSize HeadingStrip::sizeHint() const
{
    return {200, 25};
}

void HeadingStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap left = Picture(QStringLiteral("imMoldura_canto_esq"));
    const QPixmap middle = Picture(QStringLiteral("imMoldura_centro"));
    const QPixmap right = Picture(QStringLiteral("imMoldura_canto_dir"));
    const int h = height();
    painter.drawPixmap(QRect(0, 0, left.width(), h), left);
    painter.drawPixmap(QRect(left.width(), 0, width() - left.width() - right.width(), h), middle);
    painter.drawPixmap(QRect(width() - right.width(), 0, right.width(), h), right);

    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(m_pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_caption);
}

} // namespace ui
