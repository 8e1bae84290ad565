#pragma once

// A station on real files in a temporary folder, with archives made by hand for the backup tests.

#include "store/paths.h"
#include "store/settings.h"
#include "storefixture.h"

#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

// The configuration and documents folders of one station under a temporary root, with its data
// module open.
struct Station
{
    QTemporaryDir root;
    StationPaths paths = StationPaths::underRoot(root.path());
    SinkRecorder sink;
    std::unique_ptr<TfrmDM> dm;

    Station()
    {
        QDir().mkpath(paths.configFolder);
        dm = std::make_unique<TfrmDM>(paths.databaseFile, sink.sink());
    }
    QString archive(const QString& name) const { return root.filePath(name); }
    // Makes these the station's folders for the windows, which take them from Paths().
    bool install() const { return InstallStationPaths(paths); }
};

// Persons, a group, an evaluator, the laboratory and an evaluation of 12 samples; settings; both
// logos.
inline void FillStation(Station& s, const QString& name)
{
    QVERIFY(s.dm->InsertRow(Table::Avaliados,
                            {{"Avaliado", 1}, {"Nome", name}, {"Sexo", "F"}, {"Altura", 1.68}}));
    QVERIFY(s.dm->InsertRow(Table::Grupos, {{"Grupo", 1}, {"Nome", "SUB-20"}, {"Temporada", "2024"}}));
    QVERIFY(s.dm->InsertRow(Table::Avaliadores, {{"Avaliador", 1}, {"Nome", "MARTA REIS"}}));
    QVERIFY(s.dm->SaveLaboratorio({{"Nome", "Laboratório " + name}, {"RelMargemInf", 12.5}}));
    QVERIFY(s.dm->StoreEvaluationRows(*MakeEvaluation(1, 12), MakeExtras(), EvaluationWrite::Append));
    StationSettings settings(s.paths.configFile);
    QVERIFY(settings.setSerial(QStringLiteral("/dev/ttyUSB3")));
    QVERIFY(settings.setIC(QStringLiteral("0,031000")));
    QVERIFY(settings.setObs(name));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(name.size() * 10 % 255, 90, 30));
    QVERIFY(logo.save(s.paths.makerLogoFile, "JPG"));
    QVERIFY(logo.save(s.paths.logoFile, "BMP"));
}

// Every row of every table, in stored order, as text.
inline QStringList DatabaseRows(const QString& path)
{
    RawDb raw(path);
    QStringList rows;
    for (const TableDef& table : Tables()) {
        QSqlQuery query(raw.db());
        query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table.name)));
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < query.record().count(); ++c)
                values << query.record().fieldName(c) + u'=' + query.value(c).toString();
            rows << QLatin1String(table.name) + u':' + values.join(u';');
        }
    }
    return rows;
}

// Every file and folder under the folder, by relative path: files by checksum.
inline QMap<QString, QByteArray> Tree(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(folder).relativeFilePath(path),
                    it.fileInfo().isDir() ? QByteArray("<folder>") : FileChecksum(path));
    }
    return tree;
}

struct ZipEntry
{
    QString name;
    QByteArray content;
};

inline void MakeZip(const QString& path, const QList<ZipEntry>& entries)
{
    QuaZip zip(path);
    QVERIFY(zip.open(QuaZip::mdCreate));
    for (const ZipEntry& entry : entries) {
        QuaZipFile file(&zip);
        QVERIFY(file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.name)));
        QCOMPARE(file.write(entry.content), entry.content.size());
        file.close();
    }
    zip.close();
    QCOMPARE(zip.getZipError(), 0);
}

// The entries of an archive, in order.
inline QList<ZipEntry> ReadZip(const QString& path)
{
    QList<ZipEntry> entries;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        entries.append({zip.getCurrentFileName(), file.readAll()});
    }
    return entries;
}

inline QStringList Names(const QList<ZipEntry>& entries)
{
    QStringList names;
    for (const ZipEntry& entry : entries)
        names << entry.name;
    return names;
}
