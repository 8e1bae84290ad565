/*
 * Turns the chosen items into the text export. Item numbers index one list: heading 0, then the
 * header fields from FirstHeaderItem, heading 24, then the sample quantities from FirstSampleItem.
 * TextExportLines keeps its own copy of the choice, with sample items the ergometer lacks switched
 * off, and builds the header, title and sample lines joined by the separator. WriteTextExport
 * gathers them into one UTF-8 buffer and writes it once with WriteWholeFile, while the progress
 * window runs over samples + 25 steps.
 */
#include "output/textexport.h"

#include "core/format.h"
#include "output/exportfields.h"
#include "output/exportsource.h"
#include "store/progress.h"
#include "store/wholefile.h"

namespace {

// The brake-load and treadmill items are the ones ExportItemEnabled ties to an ergometer.
constexpr int FirstHeaderItem = 1;
constexpr int FirstSampleItem = 25;
constexpr int FirstTreadmillItem = 28;
constexpr int LastTreadmillItem = 32;
constexpr int BrakeLoadItem = 27;

const SampleQuantity& QuantityOf(int item)
{
    // Item 25 maps to SampleQuantities()[0].
    return SampleQuantities()[item - FirstSampleItem];
}

const HeaderField& HeaderOf(int item)
{
    return HeaderFields()[item - FirstHeaderItem];
}

QString HeaderValue(const ExportSource& source, const HeaderField& field)
{
    const QString name = QLatin1String(field.textField);
    // Plain text kinds leave the switch and are read as text below.
    switch (field.kind) {
    case HeaderKind::Whole:
        return QString::number(source.value(name).toLongLong());
    case HeaderKind::Real:
        return FloatToStr(source.value(name).toDouble());
    case HeaderKind::Shown:
        return source.shownText(name);
    case HeaderKind::CalibrationIndex:
        return source.calibrationIndex();
    case HeaderKind::Text:
        break;
    }
    return source.text(name);
}

} // namespace

QStringList ExportItems()
{
    // The append order fixes the item numbers, so the two headings must stay where they are.
    QStringList items{QStringLiteral("--------------------- Avaliação ---------------------")};
    for (const HeaderField& field : HeaderFields())
        items.append(QString::fromUtf8(field.label));
    items.append(QStringLiteral("----------------------- Dados -----------------------"));
    for (const SampleQuantity& quantity : SampleQuantities())
        items.append(QString::fromUtf8(quantity.title));
    // These overwrite entries by index, which holds only while items 26 and 27 fall in the sample
    // part of the list.
    items[LoadItem] = QStringLiteral("Carga (watts / km/h)");
    items[BrakeLoadItem] = QStringLiteral("Carga (kgfm)");
    return items;
}

QString LoadItemText(bool cycle)
{
    return cycle ? QStringLiteral("Carga (watts)") : QStringLiteral("Carga (km/h)");
}

bool ExportItemEnabled(int item, bool cycle)
{
    if (item == BrakeLoadItem)
        return cycle;
    if (item >= FirstTreadmillItem && item <= LastTreadmillItem)
        return !cycle;
    return true;
}

QChar TextSeparator(const QString& fileName)
{
    // The test is case-sensitive: "dados.TXT" gets ';'.
    return fileName.endsWith(QLatin1String(".txt")) ? u'\t' : u';';
}

TextExportLines::TextExportLines(const ExportSource& source, const ExportChoice& choice, QChar separator)
    : m_source(source), m_choice(choice), m_separator(separator)
{
    // Only sample items are filtered by ergometer here, once, so titles() and sample() agree
    // column for column.
    for (int item = FirstSampleItem; item < ExportItemCount; ++item)
        if (!OnErgometer(QuantityOf(item), source.cycle()))
            m_choice[item] = false;
}

QStringList TextExportLines::header() const
{
    QStringList labels;
    QStringList values;
    int blankCells = 0;
    // Header items run from 1 to 23, stopping before the sample heading.
    for (int item = FirstHeaderItem; item < SampleItemsHeading; ++item) {
        if (!m_choice[item])
            continue;
        labels.append(QString::fromUtf8(HeaderOf(item).label));
        values.append(HeaderValue(m_source, HeaderOf(item)));
        // With five chosen items, one of them the observations, four count and the blank-cells
        // line gets three separators.
        if (item != ObservacoesItem)
            ++blankCells;
    }
    QStringList lines;
    if (!labels.isEmpty()) {
        lines.append(joined(labels));
        // One separator per chosen item other than the observations, less the trailing one.
        lines.append(QString(std::max(0, blankCells - 1), m_separator));
    }
    // A values line that joins to nothing, for example a single chosen item with an empty value,
    // is left out.
    if (const QString line = joined(values); !line.isEmpty())
        lines.append(line);
    return lines;
}

QStringList TextExportLines::titles() const
{
    QStringList titles;
    QStringList units;
    for (int item = FirstSampleItem; item < ExportItemCount; ++item)
        if (m_choice[item]) {
            titles.append(QString::fromUtf8(QuantityOf(item).textTitle));
            units.append(UnitOf(QuantityOf(item), m_source.cycle()));
        }
    if (titles.isEmpty())
        return {};
    return {joined(titles), joined(units)};
}

QString TextExportLines::sample(int k) const
{
    // Indexed directly, with k numbered from 1 like the stored samples.
    const TAmostra& amostra = m_source.dados().Amostras[k];
    QStringList values;
    for (int item = FirstSampleItem; item < ExportItemCount; ++item)
        if (m_choice[item]) {
            const SampleQuantity& quantity = QuantityOf(item);
            // The time quantity prints the sample's TempoTotal as text. The others print the
            // number their value function reads.
            values.append(quantity.time ? TempoText(amostra.TempoTotal)
                                        : FloatToStr(quantity.value(amostra)));
        }
    return joined(values);
}

Outcome WriteTextExport(const ExportSource& source, const ExportChoice& choice, const QString& path,
                        ProgressReporter& progress)
{
    const TextExportLines lines(source, choice, TextSeparator(path));
    const int samples = source.sampleCount();
    progress.setCaption(QStringLiteral("Exportando..."));
    progress.setRange(0, samples + 25);
    progress.setPosition(0);
    progress.showProgress();

    QByteArray text;
    auto writeLine = [&text](const QString& line) { text += line.toUtf8() + "\r\n"; };
    const QStringList header = lines.header();
    for (const QString& line : header)
        writeLine(line);
    progress.setPosition(10);
    const QStringList titles = lines.titles();
    // The empty line between sections appears only when both sections are written.
    if (!header.isEmpty() && !titles.isEmpty())
        writeLine(QString());
    for (const QString& line : titles)
        writeLine(line);
    progress.setPosition(20);
    // With no sample item chosen, no sample lines are written either.
    if (!titles.isEmpty())
        for (int k = 1; k <= samples; ++k) {
            if (const QString line = lines.sample(k); !line.isEmpty())
                writeLine(line);
            // With 250 samples the bar moves to 120, 220 and 270.
            if (k % 100 == 0 || k == samples)
                progress.setPosition(20 + k);
        }

    // The file is written once, after every line is built. The bar is then set to its end whatever
    // the outcome.
    const Outcome written = WriteWholeFile(path, text);
    progress.setPosition(samples + 25);
    progress.closeProgress();
    return written;
}
