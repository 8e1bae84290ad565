#pragma once

#include "store/outcome.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>

class ExportSource;
class ProgressReporter;

// The text export: a header section with the evaluation's data and one line per stored sample,
// the fields chosen from a list of 57 items.

inline constexpr int ExportItemCount = 57;
// Items 0 and 24 head the two sections and export nothing.
inline constexpr int HeaderItemsHeading = 0;
inline constexpr int SampleItemsHeading = 24;
inline constexpr int ObservacoesItem = 23;
inline constexpr int LoadItem = 26;

using ExportChoice = std::array<bool, ExportItemCount>;

// The texts of the field list; item 26 reads "Carga (watts / km/h)" until an evaluation's
// ergometer is known (LoadItemText).
QStringList ExportItems();
// Item 26 for the evaluation's ergometer: "Carga (watts)" or "Carga (km/h)".
QString LoadItemText(bool cycle);
// Item 27 (the brake load) belongs to the cycle ergometer, items 28 to 32 to the treadmill.
bool ExportItemEnabled(int item, bool cycle);

// Tab when the file's extension is exactly ".txt", ";" for any other.
QChar TextSeparator(const QString& fileName);

// The lines of the export, without line ends: labels, blank cells and values of the chosen
// header items, an empty line between the sections, titles, units and one line per sample of the
// chosen sample items; a line or section with nothing chosen is left out. Items the evaluation's
// ergometer does not have are never written. A value that holds the separator, a quote or a line
// break is enclosed in quotes with its quotes doubled, so every value stays in its column; such a
// value's line breaks stay inside its quotes.
class TextExportLines
{
public:
    TextExportLines(const ExportSource& source, const ExportChoice& choice, QChar separator);

    // Labels, blank cells and values: the lines that are not empty (the blank cells follow the
    // labels).
    QStringList header() const;
    // Titles and units; none when no sample item is chosen.
    QStringList titles() const;
    // The line of sample k (1 to the sample count).
    QString sample(int k) const;

private:
    // The values between separators, quoted where they hold the separator, a quote or a line break.
    QString joined(const QStringList& fields) const;

    const ExportSource& m_source;
    ExportChoice m_choice;
    QChar m_separator;
};

// Writes the export to the file (UTF-8, lines ended by CR LF) with the progress window, caption
// "Exportando...": the file is complete or, on failure, an existing file is unchanged.
Outcome WriteTextExport(const ExportSource& source, const ExportChoice& choice, const QString& path,
                        ProgressReporter& progress);
