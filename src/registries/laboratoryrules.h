#pragma once

#include "store/outcome.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

class TableModel;

// Rules of the laboratory settings that need no window: the report margin, the logo and the
// default evaluator.

inline constexpr int LogoMaxWidth = 110;
inline constexpr int LogoMaxHeight = 65;

inline const QString MargemInvalidaText = QStringLiteral("A Margem Inferior informada não é válida!");
inline const QString LogoInvalidoText =
    QStringLiteral("Imagem seleciona não é válida! O tamanho da imagem não pode exceder 110 x 65 pixels.");

// The bottom margin in mm, from 10 to 21; nothing for any other text.
std::optional<double> MargemValue(const QString& text);
// The margin as the field shows it, with two decimals.
QString MargemText(double margem);
// The margin field's text after leaving it: its value with two decimals, "0,00" when it is not a
// number.
QString MargemText(const QString& text);

// A report logo from 1 x 1 to 110 x 65 pixels.
bool LogoSizeAccepted(const QImage& image);
// The chosen picture as the bitmap that is stored: opaque, transparent parts drawn on white.
QImage LogoBitmap(const QImage& image);
// Writes the logo as a Windows bitmap, whole: a failure leaves the file as it was.
Outcome SaveLogo(const QImage& logo, const QString& path);

// The station's own logo (110 x 65).
QImage DefaultLogo();

// Puts the station's own logo into the file when it is missing (the reports and the laboratory
// window show it while no logo of the laboratory's is chosen). False when it cannot be written.
bool InstallDefaultLogo(const QString& path);

// The entries of the default-evaluator list: an empty one, then every evaluator's name, sorted.
QStringList DefaultEvaluatorEntries(const TableModel& avaliadores);
// The entry chosen at first: the single evaluator's name when there is exactly one, else the name
// of the evaluator numbered `avaliadorPadrao`; nothing when there is none.
std::optional<QString> DefaultEvaluatorEntry(const TableModel& avaliadores, qint64 avaliadorPadrao);
// The number of the first evaluator of that name.
std::optional<qint64> EvaluatorNumber(const TableModel& avaliadores, const QString& nome);
