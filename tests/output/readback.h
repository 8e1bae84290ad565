#pragma once

// Independent readers of written workbooks: Debian's openpyxl (through xlsxread.py) and
// LibreOffice headless (CSV of every sheet). Both are real programs run on the written file.

#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <optional>

// openpyxl's reading of the workbook: see tests/output/xlsxread.py for the layout.
inline QJsonObject ReadWithOpenpyxl(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {SourceFile(QStringLiteral("tests/output/xlsxread.py")), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        qWarning().noquote() << "openpyxl could not read" << path << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// One cell as openpyxl reads it: [value, number format, bold, rotation, horizontal, type].
// Const, so that indexing a missing cell gives an undefined value.
inline const QJsonArray CellOf(const QJsonObject& book, const QString& sheet, const QString& cell)
{
    return book[QStringLiteral("sheet")][sheet][QStringLiteral("cells")][cell].toArray();
}

inline QString LibreOffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Fields of one CSV line as LibreOffice writes it (comma, double quotes).
inline QStringList CsvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
            field += u'"';
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

using CsvSheet = QList<QStringList>;

// LibreOffice headless converts the file (read with the import filter when one is given) to the
// format ("xlsx", "pdf", a CSV filter) into scratch/out/, named after it; that folder, or nothing
// when the conversion fails.
inline QString ConvertWithLibreOffice(const QString& path, const QString& format, const QString& scratch,
                                      const QString& importFilter = {})
{
    const QString out = scratch + QStringLiteral("/out");
    QDir().mkpath(out);
    // A profile of its own, so that a running LibreOffice or another test does not get in the way.
    QStringList arguments{QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(scratch + QStringLiteral("/profile")).toString(),
                          QStringLiteral("--headless")};
    if (!importFilter.isEmpty())
        arguments << QStringLiteral("--infilter=") + importFilter;
    arguments << QStringLiteral("--convert-to") << format << QStringLiteral("--outdir") << out << path;
    QProcess office;
    office.start(LibreOffice(), arguments);
    if (!office.waitForFinished(240000) || office.exitCode() != 0) {
        qWarning().noquote() << "LibreOffice could not convert" << path << office.readAllStandardError();
        return {};
    }
    return out;
}

// The file `path` became in a conversion's folder, with the extension.
inline QString ConvertedFile(const QString& folder, const QString& path, const QString& extension)
{
    return folder + u'/' + QFileInfo(path).completeBaseName() + u'.' + extension;
}

// LibreOffice's reading of the workbook: every sheet converted to CSV (values, formulas
// calculated), by sheet name. Nothing when the conversion fails.
inline std::optional<QMap<QString, CsvSheet>> ReadWithLibreOffice(const QString& path, const QString& scratch)
{
    // comma, double quotes, UTF-8, from line 1, raw values, every sheet to a file
    const QString out = ConvertWithLibreOffice(
        path, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
        scratch);
    if (out.isEmpty())
        return std::nullopt;
    QMap<QString, CsvSheet> sheets;
    const QString base = QFileInfo(path).completeBaseName() + u'-';
    for (const QFileInfo& file : QDir(out).entryInfoList({QStringLiteral("*.csv")}, QDir::Files)) {
        QFile csv(file.filePath());
        if (!csv.open(QIODevice::ReadOnly))
            continue;
        CsvSheet rows;
        for (const QString& line : QString::fromUtf8(csv.readAll()).split(u'\n'))
            rows.append(CsvFields(QString(line).remove(u'\r')));
        sheets.insert(file.completeBaseName().mid(base.size()), rows);
    }
    return sheets;
}

// Python's csv module's reading of a delimited text file (UTF-8): its rows, each a list of texts.
inline QJsonArray ReadWithPythonCsv(const QString& path, const QString& separator)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    json.dump(list(csv.reader(f, delimiter=sys.argv[2])), sys.stdout)\n"),
                  path, separator});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning().noquote() << "csv could not read" << path << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}
