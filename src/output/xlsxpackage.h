#pragma once

#include "store/outcome.h"

#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;
class WholeFile;
class QuaZip;

// The package level of a workbook file: ZIP entries ("parts") and the relationships between them.
namespace xlsx {

struct Relationship
{
    QString id;
    QString type;
    QString target; // the part it points to ("xl/worksheets/sheet1.xml"); empty when external
};

// Whether the relationship's type is of that kind: the last segment of the type
// ("officeDocument", "worksheet", "styles", "calcChain", "vbaProject").
bool IsKind(const Relationship& relationship, const QString& kind);

// The relationships part of a part: "xl/_rels/workbook.xml.rels"; "_rels/.rels" for "" (the
// package itself).
QString RelationshipsPart(const QString& part);

// Reads the parts of a package on disk or in memory. Part names are found without regard to
// case, as the package format asks.
class PackageReader
{
public:
    explicit PackageReader(const QString& path);
    explicit PackageReader(QIODevice* device);
    ~PackageReader();

    Outcome open();
    // Entry names in archive order, as the archive spells them.
    const QStringList& entries() const { return m_entries; }
    // The archive's spelling of the part; empty when the package has no such part.
    QString entry(const QString& part) const;
    Outcome read(const QString& part, QByteArray& content);
    // The relationships a part has (none when it has no relationships part).
    Outcome relationships(const QString& part, QList<Relationship>& relationships);

    QuaZip& zip() { return *m_zip; }

private:
    std::unique_ptr<QuaZip> m_zip;
    QStringList m_entries;
    QHash<QString, QString> m_byFoldedName;
};

struct SheetEntry
{
    QString name;
    QString part;
    bool worksheet = false; // a chart sheet or another kind holds no cells
};

// The workbook part, its relationships and its sheets in the workbook's order.
struct WorkbookParts
{
    QString workbook;
    QList<Relationship> relationships;
    QList<SheetEntry> sheets;
};
Outcome ReadWorkbookParts(PackageReader& package, WorkbookParts& parts);

// Writes a package. Written to a file, it goes to a scratch file that takes the target's place
// only when complete, so a failure leaves an existing file as it was.
class PackageWriter
{
public:
    explicit PackageWriter(const QString& path);
    explicit PackageWriter(QIODevice* device);
    ~PackageWriter();

    Outcome open();
    // The part's content, given in pieces written one after the other.
    Outcome write(const QString& part, const QByteArrayList& content);
    // Copies the entry of another package as it is stored there, compressed bytes and all.
    Outcome copy(PackageReader& from, const QString& entry);
    Outcome commit();

private:
    Outcome failure(const QString& part) const;

    std::unique_ptr<WholeFile> m_file;
    std::unique_ptr<QuaZip> m_zip;
};

} // namespace xlsx
