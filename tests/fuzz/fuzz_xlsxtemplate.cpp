// A template as the spreadsheet export reads it, from any file: its sheets, the data sheet's
// ergometer title, and a workbook written from it. The input is either an archive as it is ("PK"
// first) or its parts, "name", a zero byte, the content, a zero byte, and so on, packed into an
// archive here so that the fuzzer works on the parts' text. A template that is accepted gives a
// workbook whose every part is well-formed and whose data sheet holds the new cells; one that is
// refused leaves no file behind and says why.

#include "output/templates.h"
#include "output/xlsxcelltext.h"
#include "output/xlsxpackage.h"
#include "output/xlsxworkbook.h"
#include "output/xmlsplice.h"
#include "xlsxfuzzing.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray Archive(const QByteArray& input)
{
    if (input.startsWith("PK"))
        return input;
    QByteArray archive;
    QBuffer device(&archive);
    xlsx::PackageWriter writer(&device);
    if (!writer.open())
        return {};
    const QList<QByteArray> fields = input.split('\0');
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        if (!fields[i].isEmpty() && !writer.write(QString::fromUtf8(fields[i]), {fields[i + 1]}))
            return {};
    return writer.commit() ? archive : QByteArray();
}

bool WellFormedPart(xlsx::PackageReader& package, const QString& entry)
{
    xlsx::XmlText xml;
    return package.readXml(entry, xml) && WellFormed(xml.text);
}

// The written workbook reads as it must: every part that was well-formed in the template still
// is (the parts the export changes only come from well-formed ones), its sheets are the
// template's, and the data sheet holds the new cells.
void CheckWorkbook(const QString& templatePath, const QString& path,
                   const QList<xlsx::SheetEntry>& templateSheets, int dataSheet)
{
    xlsx::PackageReader source(templatePath);
    xlsx::PackageReader package(path);
    FUZZ_CHECK(source.open());
    FUZZ_CHECK(package.open());
    for (const QString& entry : package.entries())
        if (entry.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ||
            entry.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive))
            FUZZ_CHECK(!WellFormedPart(source, entry) || WellFormedPart(package, entry));
    QList<xlsx::SheetEntry> sheets;
    FUZZ_CHECK(xlsx::ReadSheets(path, sheets));
    FUZZ_CHECK(sheets.size() == templateSheets.size());
    QString name;
    FUZZ_CHECK(xlsx::ReadCellText(path, dataSheet, QStringLiteral("B3"), name));
    FUZZ_CHECK(name == FuzzContent::Name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QTemporaryDir folder;
    const QByteArray archive = Archive(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString templatePath = folder.filePath(QStringLiteral("modelo.xltx"));
    const QString path = folder.filePath(QStringLiteral("exportada.xlsx"));
    {
        QFile file(templatePath);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(archive) == archive.size());
    }
    QFile::remove(path);

    int sheet = 0;
    if (!VerificarModelo(templatePath, sheet) || sheet == 0)
        return 0;
    ErgometerOfTemplate(templatePath, sheet);
    QList<xlsx::SheetEntry> sheets;
    FUZZ_CHECK(xlsx::ReadSheets(templatePath, sheets));

    FuzzContent content;
    const Outcome written = xlsx::WriteFromTemplate(templatePath, sheet, path, content);
    if (!written) {
        FUZZ_CHECK(!written.error.isEmpty());
        FUZZ_CHECK(!QFile::exists(path));
        return 0;
    }
    CheckWorkbook(templatePath, path, sheets, sheet);
    return 0;
}
