/*
 * Holds the laboratory rules that need no window. The margin text is checked against 10 to 21 mm
 * and shown with two decimals. A chosen logo is size-checked, flattened onto white and written as
 * a bitmap, and the default logo is copied out of the library's resources when its file is
 * missing. The evaluator table gives the default-evaluator list and maps names to numbers.
 */
#include "registries/laboratoryrules.h"

#include "core/format.h"
#include "store/tablemodel.h"
#include "store/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>

// The default logo lives in this library's resources.
static QString DefaultLogoResource()
{
    // Registers this library's compiled resources so the path below can be opened.
    Q_INIT_RESOURCE(registries);
    return QStringLiteral(":/registries/default-logo.jpg");
}

std::optional<double> MargemValue(const QString& text)
{
    const std::optional<double> value = ParseNumber(text);
    // Both ends count: 10 and 21 pass, 9,99 and 21,01 give nothing.
    if (!value || *value < 10 || *value > 21)
        return std::nullopt;
    return value;
}

QString MargemText(double margem)
{
    return Format("%2.2f", margem);
}

QString MargemText(const QString& text)
{
    return MargemText(ParseNumber(text).value_or(0));
}

bool LogoSizeAccepted(const QImage& image)
{
    // A null image has width 0 and fails; 110 x 65 passes, 111 x 65 does not.
    return image.width() >= 1 && image.width() <= LogoMaxWidth && image.height() >= 1 &&
           image.height() <= LogoMaxHeight;
}

QImage LogoBitmap(const QImage& image)
{
    // RGB32 has no alpha, and the white fill comes first, so transparent pixels end up white once
    // the picture is drawn over it.
    QImage bitmap(image.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, image);
    return bitmap;
}

Outcome SaveLogo(const QImage& logo, const QString& path)
{
    // Encoded in memory and written whole: a failed write keeps the previous logo.
    QBuffer bitmap;
    bitmap.open(QIODevice::WriteOnly);
    // A failed encoding returns before the file is touched.
    if (!logo.save(&bitmap, "BMP"))
        return Outcome::failure(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(path)));
    return WriteWholeFile(path, bitmap.data());
}

QImage DefaultLogo()
{
    return QImage(DefaultLogoResource());
}

bool InstallDefaultLogo(const QString& path)
{
    if (QFile::exists(path))
        return true;
    // Only reached when the file is absent, so the copy never meets an existing file.
    if (!QFile::copy(DefaultLogoResource(), path))
        return false;
    // Copies of resources are read-only; the file is the laboratory's to replace.
    return QFile::setPermissions(path,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

QStringList DefaultEvaluatorEntries(const TableModel& avaliadores)
{
    QStringList names;
    for (int row = 0; row < avaliadores.rowCount(); ++row)
        names.append(avaliadores.value(row, QStringLiteral("Nome")).toString());
    // Sorted before the empty entry is added, so the empty entry stays first.
    names.sort();
    names.prepend(QString());
    return names;
}

std::optional<QString> DefaultEvaluatorEntry(const TableModel& avaliadores, qint64 avaliadorPadrao)
{
    int row = -1;
    // A single evaluator is chosen whatever avaliadorPadrao holds.
    if (avaliadores.rowCount() == 1)
        row = 0;
    else if (avaliadores.rowCount() > 1)
        row = avaliadores.findRow(QStringLiteral("Avaliador"), avaliadorPadrao);
    // An empty table, or a number matching no row, gives nothing.
    if (row < 0)
        return std::nullopt;
    return avaliadores.value(row, QStringLiteral("Nome")).toString();
}

std::optional<qint64> EvaluatorNumber(const TableModel& avaliadores, const QString& nome)
{
    // With duplicate names the first row in table order wins.
    for (int row = 0; row < avaliadores.rowCount(); ++row)
        if (avaliadores.value(row, QStringLiteral("Nome")).toString() == nome)
            return avaliadores.value(row, QStringLiteral("Avaliador")).toLongLong();
    return std::nullopt;
}
