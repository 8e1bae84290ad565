/*
 * Builds a name-to-pixmap table of the program's pictures once, on first use. Some are icons
 * loaded from the compiled resources and the rest are painted with QPainter. Picture looks names
 * up, and an unknown name gives a null pixmap. ToolbarIcon joins a command's "E" and "D" variants
 * into one icon. SensorPicture maps a device group and a status code to a status picture.
 */
#include "ui/pictures.h"

#include "ui/fonts.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

// The icons are compiled into this static library; registering them must not depend on the
// linker keeping an otherwise unreferenced object file.
static void RegisterIcons()
{
    // Registers the compiled resource named icons; this has to happen before any ":/icons" path is
    // loaded, which is why BuildPictures calls it first.
    Q_INIT_RESOURCE(icons);
}

namespace ui {
namespace {

// --- Icons of the Tango library -------------------------------------------------------------------

// Several pictures share an icon file: each file is decoded once.
class TangoIcons
{
public:
    QPixmap operator()(const QString& file, int size = 32)
    {
        // Example: file "edit-find" at size 16 gives ":/icons/16/edit-find.png".
        const QString path = QStringLiteral(":/icons/%1/%2.png").arg(size).arg(file);
        auto loaded = m_loaded.constFind(path);
        // The cache is keyed by full path, so one file at two sizes takes two entries; a file that
        // fails to load is cached as a null pixmap all the same.
        if (loaded == m_loaded.constEnd())
            loaded = m_loaded.insert(path, QPixmap(path));
        return *loaded;
    }

private:
    QHash<QString, QPixmap> m_loaded;
};

// The disabled look of a toolbar picture: grey, lighter, shape kept.
QPixmap Disabled(const QPixmap& picture)
{
    // Converting to ARGB32 lets each scanline be read as QRgb words with straight,
    // non-premultiplied alpha, which qRgba then writes back.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Maps grey levels 0 to 255 onto 128 to 255, lightening the picture: black becomes 128
            // and white stays 255 (128 + 127). Alpha is cut to three quarters, so 255 becomes 191.
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 3 / 4);
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap Blank(int width, int height)
{
    QPixmap pixmap(width, height);
    // A new QPixmap's contents are undefined, so it is filled transparent so that only the painted
    // shapes show.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// --- Painted pictures -----------------------------------------------------------------------------

// The heading strip pieces: a dark orange bar with a lighter rim; the corners round it off.
QPixmap HeadingPiece(int width, bool leftCorner, bool rightCorner)
{
    // 25 is the strip's height (HeadingStripHeight); the strip draws the pieces at its own height
    // in any case.
    QPixmap pixmap = Blank(width, 25);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, 25);
    gradient.setColorAt(0, QColor(214, 120, 20));
    gradient.setColorAt(1, QColor(160, 72, 0));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(QColor(120, 50, 0));
    // Every piece gets the top and bottom rim, but only the corners get end lines, so the
    // stretched middle shows no seams.
    painter.drawLine(0, 24, width - 1, 24);
    painter.drawLine(0, 0, width - 1, 0);
    if (leftCorner)
        painter.drawLine(0, 0, 0, 24);
    if (rightCorner)
        painter.drawLine(width - 1, 0, width - 1, 24);
    return pixmap;
}

// A dialog panel's background: a light warm surface with a thin frame; windows stretch it.
QPixmap PanelBackground()
{
    QPixmap pixmap = Blank(400, 300);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 300);
    gradient.setColorAt(0, QColor(255, 240, 214));
    gradient.setColorAt(1, QColor(255, 220, 160));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(190, 110, 30), 2));
    // The 2-pixel pen is centred on a rectangle inset by 1, so the whole stroke stays inside the
    // 400×300 pixmap.
    painter.drawRoundedRect(QRectF(1, 1, 398, 298), 8, 8);
    return pixmap;
}

// A separating line: dark above, light below.
QPixmap Line()
{
    QPixmap pixmap = Blank(400, 2);
    QPainter painter(&pixmap);
    painter.setPen(QColor(160, 90, 20));
    painter.drawLine(0, 0, 399, 0);
    painter.setPen(Qt::white);
    painter.drawLine(0, 1, 399, 1);
    return pixmap;
}

// Points are given as fractions of r through at(). The outline starts at the bottom tip (0.5,
// 0.92), and its two lobes meet at the dip (0.5, 0.26). The curves mirror each other about x =
// 0.5, so the heart is symmetric.
QPainterPath HeartPath(const QRectF& r)
{
    const auto at = [&](double x, double y) {
        return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
    };
    QPainterPath path;
    path.moveTo(at(0.5, 0.92));
    path.cubicTo(at(0.02, 0.58), at(0.0, 0.12), at(0.28, 0.08));
    path.cubicTo(at(0.42, 0.06), at(0.5, 0.18), at(0.5, 0.26));
    path.cubicTo(at(0.5, 0.18), at(0.58, 0.06), at(0.72, 0.08));
    path.cubicTo(at(1.0, 0.12), at(0.98, 0.58), at(0.5, 0.92));
    path.closeSubpath();
    return path;
}

QPixmap Heart(const QColor& colour, int size, bool glowing = false)
{
    QPixmap pixmap = Blank(size, size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel margin keeps the antialiased edge inside the pixmap.
    const QRectF area(1, 1, size - 2, size - 2);
    if (glowing) {
        // The glow is painted first, behind the heart, and the heart is then inset 2 more pixels
        // so the glow shows around it.
        QRadialGradient glow(area.center(), size / 2.0);
        glow.setColorAt(0.6, QColor(255, 230, 120, 200));
        glow.setColorAt(1, QColor(255, 230, 120, 0));
        painter.fillRect(pixmap.rect(), glow);
    }
    // The highlight sits towards the upper left and fades from a lighter tint to the colour
    // itself.
    QRadialGradient fill(QPointF(size * 0.35, size * 0.3), size * 0.8);
    fill.setColorAt(0, colour.lighter(170));
    fill.setColorAt(1, colour);
    painter.setBrush(fill);
    // The outline is 1.5 pixels wide at 20 pixels and above, otherwise 1.0: 24 gives 1.5 and 16
    // gives 1.0.
    painter.setPen(QPen(colour.darker(170), size >= 20 ? 1.5 : 1.0));
    painter.drawPath(HeartPath(glowing ? area.adjusted(2, 2, -2, -2) : area));
    return pixmap;
}

// The Interface's status: a round lamp.
QPixmap Lamp(const QColor& colour, int size = 24)
{
    QPixmap pixmap = Blank(size, size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fill(QPointF(size * 0.38, size * 0.34), size * 0.6);
    fill.setColorAt(0, colour.lighter(190));
    fill.setColorAt(0.5, colour);
    fill.setColorAt(1, colour.darker(140));
    painter.setBrush(fill);
    painter.setPen(QPen(colour.darker(220), 1.2));
    // Inset 2 pixels on each side so the darker outline and its antialiasing fit.
    painter.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    return pixmap;
}

QPixmap CheckMark(int size = 32)
{
    QPixmap pixmap = Blank(size, size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(size * 0.15, size * 0.55);
    tick.lineTo(size * 0.4, size * 0.8);
    tick.lineTo(size * 0.85, size * 0.2);
    // The tick is stroked twice, wide and dark, then narrower and light, which leaves a dark
    // outline. The widths scale with size: 32 gives 6.4 and 3.52.
    painter.setPen(QPen(QColor(40, 110, 20), size * 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    painter.setPen(QPen(QColor(120, 200, 60), size * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    return pixmap;
}

// The magnifier with a small sign of what it fits (painting on the copy leaves the magnifier as it
// was).
QPixmap Zoom(QPixmap magnifier, const QString& sign)
{
    QPainter painter(&magnifier);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(ArialPixels(10, true));
    painter.setPen(QColor(32, 74, 135));
    // The sign's box is fixed in pixels and sits over the 32-pixel magnifier that BuildPictures
    // passes.
    painter.drawText(QRect(2, 3, 22, 16), Qt::AlignCenter, sign);
    // Painting is finished before the pixmap is returned by value.
    painter.end();
    return magnifier;
}

// The program's name, for the toolbar and the empty window.
QPixmap Logo(int width, int height)
{
    QPixmap pixmap = Blank(width, height);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The font is 11/20 of the height and the text area the top 7/10. Logo(150, 40) gives a
    // 22-pixel font over 28 pixels, and Logo(520, 200) a 110-pixel font over 140.
    QFont font = ArialPixels(height * 11 / 20, true);
    font.setItalic(true);
    painter.setFont(font);
    const QRect text(0, 0, width, height * 7 / 10);
    painter.setPen(QColor(255, 255, 255, 160));
    // A translucent white copy, offset one pixel down and right, is drawn before the dark text as
    // its highlight.
    painter.drawText(text.translated(1, 1), Qt::AlignCenter, QStringLiteral("Aerion"));
    painter.setPen(QColor(150, 60, 0));
    painter.drawText(text, Qt::AlignCenter, QStringLiteral("Aerion"));

    // A heartbeat under the name.
    const double y = height * 0.82;
    // The spike spans two steps starting at 0.4 of the width. For width 150, step is 7.5, the
    // spike runs from x 60 to 75 and the line from 15 to 135, at y 32.8 for height 40.
    const double step = width / 20.0;
    QPainterPath beat;
    beat.moveTo(width * 0.1, y);
    beat.lineTo(width * 0.4, y);
    beat.lineTo(width * 0.4 + step * 0.5, y - height * 0.14);
    beat.lineTo(width * 0.4 + step, y + height * 0.1);
    beat.lineTo(width * 0.4 + step * 1.5, y - height * 0.05);
    beat.lineTo(width * 0.4 + step * 2, y);
    beat.lineTo(width * 0.9, y);
    painter.setPen(
        QPen(QColor(210, 30, 30), std::max(1.5, height / 25.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(beat);
    return pixmap;
}

const QColor Green(20, 170, 40);
const QColor Yellow(240, 200, 0);
const QColor Red(215, 20, 20);
const QColor Grey(160, 160, 160);
const QColor Black(30, 30, 30);

// --- The holder -----------------------------------------------------------------------------------

QHash<QString, QPixmap> BuildPictures()
{
    // Must come before the first icon load through tango.
    RegisterIcons();
    QHash<QString, QPixmap> pictures;
    // QHash::insert replaces an existing key, so a later add under the same name would override
    // the earlier picture.
    const auto add = [&](const char* name, const QPixmap& picture) {
        pictures.insert(QString::fromLatin1(name), picture);
    };

    TangoIcons tango;
    // The corners are 3 pixels wide; the 8-pixel middle is stretched by the strip.
    add("imMoldura_canto_esq", HeadingPiece(3, true, false));
    add("imMoldura_centro", HeadingPiece(8, false, false));
    add("imMoldura_canto_dir", HeadingPiece(3, false, true));

    // The panels and lines all share one picture each.
    const QPixmap panel = PanelBackground();
    // Every name here maps to the same implicitly shared QPixmap, so its pixels are held once.
    for (const char* name : {"imCadastro",
                             "imBackup",
                             "imInicio",
                             "imNovoAvaliado",
                             "imNovoGrupo",
                             "imPortaSerialMoldura",
                             "imProgBar",
                             "imNovoProtocolo",
                             "imEstagiosMoldura",
                             "imConfGraficoMoldura",
                             "imCriterios",
                             "imExportarCampos",
                             "imExportarCamposLista",
                             "imFrmFCLimiar",
                             "imRelatorioMoldura",
                             "imLogotipoMoldura",
                             "imAvaliadoresMoldura",
                             "imNovoAvaliador",
                             "imSobre",
                             "imNovaAvaliacao"})
        add(name, panel);
    const QPixmap line = Line();
    for (const char* name : {"imEstagiosLinha", "imTipoErgometroLinha", "imFCLimiarLinha",
                             "imFCLimiarObsLinha", "imExportarExcelLinha", "imPontoLinha"})
        add(name, line);

    // The toolbar commands (enabled and disabled) and their menu pictures.
    struct Command
    {
        const char* name;
        const char* icon;
    };
    const Command commands[] = {
        {"imCadAvaliados", "contact-new"},      {"imCadGrupos", "system-users"},
        {"imCadProtocolos", "office-calendar"}, {"imNovaAvaliacao", "utilities-system-monitor"},
        {"imVisualizarAvaliacao", "edit-find"}, {"imComunicacao", "network-wired"},
        {"imParametros", "preferences-system"}, {"imConfigGrafico", "x-office-presentation"},
        {"imBackup", "media-floppy"},           {"imFechar", "system-log-out"},
    };
    // Each command gives three entries: name+"E" at 32 pixels, name+"D" greyed from it, and
    // name+"Menu" at 16. For example "imCadGrupos" gives "imCadGruposE", "imCadGruposD" and
    // "imCadGruposMenu"; ToolbarIcon relies on the E and D suffixes.
    for (const Command& command : commands) {
        const QString name = QString::fromLatin1(command.name);
        const QPixmap enabled = tango(QString::fromLatin1(command.icon));
        pictures.insert(name + u'E', enabled);
        pictures.insert(name + u'D', Disabled(enabled));
        pictures.insert(name + QStringLiteral("Menu"), tango(QString::fromLatin1(command.icon), 16));
    }
    add("imSobreMenu", tango(QStringLiteral("help-browser"), 16));

    const Command buttons[] = {
        {"imBtnAbrir", "document-open"},
        {"imDocumentNew", "document-new"},
        {"imDocumentEdit", "accessories-text-editor"},
        {"imDocumentPreview", "document-print-preview"},
        {"imDocumentClose", "process-stop"},
        {"imDocumentPreviewPlus", "system-search"},
        {"imApplicationExit", "system-log-out"},
        {"imGoPreviousView", "go-previous"},
        {"imGoNextView", "go-next"},
        {"imGoFirstView", "go-first"},
        {"imGoLastView", "go-last"},
        {"imDialogCancel", "process-stop"},
        {"imSystemRun", "applications-system"},
        {"imBtnSerialTeste", "network-transmit-receive"},
        {"imBtnDocumentPrint", "document-print"},
        {"imBtnDocumentExcel", "x-office-spreadsheet"},
        {"imBtnDocumentTxt", "text-x-generic"},
        {"imBtnApplicationExit", "system-log-out"},
        {"imBtnCadAvaliados", "contact-new"},
        {"imBtnCadGrupos", "system-users"},
        {"imBtnCadProtocolos", "office-calendar"},
        {"imBtnCadAvaliadores", "x-office-address-book"},
        {"imBtnDocumentSave", "document-save"},
        {"imBtnKlipper", "edit-paste"},
        {"imBtnDocumentPDF", "x-office-document"},
        {"imBtnDocumentPrintConfigure", "printer"},
        {"imBtnFCRepouso", "emblem-favorite"},
        {"imBtnEncerrar", "media-playback-stop"},
        {"imBtnRecuperacao", "media-playback-pause"},
        {"imFC", "emblem-favorite"},
        {"imTip", "dialog-information"},
        {"imIconExcelModel", "x-office-spreadsheet-template"},
        {"imIconExcelNew", "x-office-spreadsheet"},
    };
    // These load at tango's default size of 32.
    for (const Command& button : buttons)
        add(button.name, tango(QString::fromLatin1(button.icon)));
    // The 12-pixel picture is scaled down smoothly from the 32-pixel icon, keeping its
    // proportions.
    add("imSystemRun12", tango(QStringLiteral("applications-system"))
                             .scaled(12, 12, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    add("imRemover16", tango(QStringLiteral("list-remove"), 16));
    add("imDialogOkApply", CheckMark());
    const QPixmap magnifier = tango(QStringLiteral("system-search"));
    // All three start from the same magnifier; each Zoom paints on its own copy.
    add("imBtnZoomFitBest", Zoom(magnifier, QStringLiteral("[ ]")));
    add("imBtnZoomFitWidth", Zoom(magnifier, QStringLiteral("<>")));
    add("imBtnZoomFit100", Zoom(magnifier, QStringLiteral("1:1")));

    // Status icons of the toolbar: the Interface's lamp and the heart-rate receiver's heart.
    add("imSensorOK", Lamp(Green));
    add("imSensorNoData", Lamp(Yellow));
    add("imSensorNotFound", Lamp(Red));
    add("imSensorDisabled", Lamp(Grey));
    add("imFCSensorOK", Heart(Green, 24));
    add("imFCSensorNoData", Heart(Yellow, 24));
    add("imFCSensorNotFound", Heart(Red, 24));
    add("imFCSensorDisabled", Heart(Grey, 24));
    add("imFCSensorManual", Heart(Black, 24));

    // The heart-rate panel's small heart: normal, beating ("on"), no beats ("off"), disabled.
    add("imIcnFC", Heart(Red, 16));
    // The "on" heart is a lighter red and glows.
    add("imIcnFCOn", Heart(Red.lighter(115), 16, true));
    add("imIcnFCOff", Heart(Black, 16));
    add("imIcnFCDisabled", Heart(Grey, 16));

    add("imLogo", Logo(150, 40));
    add("imLogoFundo", Logo(520, 200));
    return pictures;
}

const QHash<QString, QPixmap>& Pictures()
{
    // A function-local static is built on the first call only. Because it creates QPixmaps, that
    // call has to come after the QGuiApplication exists.
    static const QHash<QString, QPixmap> all = BuildPictures();
    return all;
}

} // namespace

QPixmap Picture(const QString& name)
{
    // An unknown name yields a default-constructed, null QPixmap.
    return Pictures().value(name);
}

QStringList PictureNames()
{
    // QHash keys come in no particular order.
    return Pictures().keys();
}

QIcon ToolbarIcon(const QString& name)
{
    // name is given without the E/D suffix; a command missing either variant gets a null pixmap
    // for it.
    QIcon icon(Picture(name + u'E'));
    icon.addPixmap(Picture(name + u'D'), QIcon::Disabled);
    return icon;
}

QPixmap SensorPicture(int group, int code)
{
    static const char* const interfaceIcons[] = {"imSensorOK", "imSensorNoData", "imSensorNotFound",
                                                 "imSensorDisabled"};
    static const char* const heartIcons[] = {"imFCSensorOK", "imFCSensorNoData", "imFCSensorNotFound",
                                             "imFCSensorDisabled", "imFCSensorManual"};
    // The treadmill's board shows the Interface's lamps.
    if ((group == 1 || group == 3) && code >= 1 && code <= 4)
        return Picture(QString::fromLatin1(interfaceIcons[code - 1]));
    if (group == 2 && code >= 1 && code <= 5)
        return Picture(QString::fromLatin1(heartIcons[code - 1]));
    return {};
}

} // namespace ui
