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

// LibreOffice's reading of the workbook: every sheet converted to CSV (values, formulas
// calculated), by sheet name. Nothing when the conversion fails.
inline std::optional<QMap<QString, CsvSheet>> ReadWithLibreOffice(const QString& path, const QString& scratch)
{
    const QString out = scratch + QStringLiteral("/csv");
    QDir().mkpath(out);
    QProcess office;
    // A profile of its own, so that a running LibreOffice or another test does not get in the way.
    office.start(
        LibreOffice(),
        {QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(scratch + QStringLiteral("/profile")).toString(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         // comma, double quotes, UTF-8, from line 1, raw values, every sheet to a file
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
         QStringLiteral("--outdir"), out, path});
    if (!office.waitForFinished(240000) || office.exitCode() != 0) {
        qWarning().noquote() << "LibreOffice could not convert" << path << office.readAllStandardError();
        return std::nullopt;
    }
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
