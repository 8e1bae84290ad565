#pragma once

#include "ui/lookmetrics.h"

#include <QColor>
#include <QWidget>

class QLayout;

namespace ui {

// Background of every window of the station.
inline const QColor WindowBackground{255, 188, 96};

// Fills the widget's background with the colour.
void ApplyBackground(QWidget* widget, const QColor& colour);

// Gives a window the station's background colour.
void ApplyWindowLook(QWidget* window);

// The framed heading strip of the dialogs: left corner, stretched middle and right corner
// pictures, HeadingStripHeight high, with a white bold caption.
class HeadingStrip : public QWidget
{
    Q_OBJECT
public:
    explicit HeadingStrip(const QString& caption = {}, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // Caption font size in pixels (Arial bold).
    void setCaptionPixelSize(int pixels);
    // Where the caption sits (centred by default), kept `inset` pixels from the strip's ends.
    void setCaptionAlignment(Qt::Alignment alignment, int inset);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    int m_pixelSize = 15;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    int m_inset = 0;
};

// A panel drawn with a picture of the holder stretched over it (the light framed panels of the
// dialogs); its layout holds the controls.
class PicturePanel : public QWidget
{
    Q_OBJECT
public:
    explicit PicturePanel(const QString& picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_picture;
};

// The panel with the window's margin around it, for the window's layout.
QLayout* Framed(QWidget* panel);

} // namespace ui
