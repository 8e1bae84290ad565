#include "ui/pictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>

namespace ui {
namespace {

// The heading strip pieces: a dark orange bar with a lighter rim; the corners round it off.
QPixmap headingPiece(int width, bool leftCorner, bool rightCorner)
{
    QPixmap pixmap(width, 25);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, 25);
    gradient.setColorAt(0, QColor(214, 120, 20));
    gradient.setColorAt(1, QColor(160, 72, 0));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(QColor(120, 50, 0));
    painter.drawLine(0, 24, width - 1, 24);
    painter.drawLine(0, 0, width - 1, 0);
    if (leftCorner)
        painter.drawLine(0, 0, 0, 24);
    if (rightCorner)
        painter.drawLine(width - 1, 0, width - 1, 24);
    return pixmap;
}

QHash<QString, QPixmap> buildPictures()
{
    QHash<QString, QPixmap> pictures;
    pictures.insert(QStringLiteral("imMoldura_canto_esq"), headingPiece(3, true, false));
    pictures.insert(QStringLiteral("imMoldura_centro"), headingPiece(8, false, false));
    pictures.insert(QStringLiteral("imMoldura_canto_dir"), headingPiece(3, false, true));
    return pictures;
}

const QHash<QString, QPixmap>& pictures()
{
    static const QHash<QString, QPixmap> all = buildPictures();
    return all;
}

} // namespace

QPixmap Picture(const QString& name)
{
    return pictures().value(name);
}

QStringList PictureNames()
{
    return pictures().keys();
}

} // namespace ui
