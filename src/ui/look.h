#pragma once

#include <QColor>
#include <QWidget>

namespace ui {

// Background of every window of the station.
inline const QColor WindowBackground{255, 188, 96};

// Gives a window the station's background colour.
void ApplyWindowLook(QWidget* window);

// The framed heading strip of the dialogs: left corner, stretched middle and right corner
// pictures, 25 px high, with a white bold caption.
class HeadingStrip : public QWidget
{
    Q_OBJECT
public:
    explicit HeadingStrip(const QString& caption = {}, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // Caption font size in pixels (Arial bold).
    void setCaptionPixelSize(int pixels);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    int m_pixelSize = 15;
};

} // namespace ui
