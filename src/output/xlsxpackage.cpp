/*
 * Reads and writes workbook ZIP packages through QuaZip. PackageReader opens the archive and
 * indexes entry names by their lower-case form so parts are found in any case. It reads parts and
 * their relationships parts, turning relationship targets into part names. ReadWorkbookParts
 * follows the package's officeDocument relationship to the workbook part and pairs each sheet
 * entry with its relationship's target. PackageWriter writes new parts or copies entries still
 * compressed from a reader. open must come before any lookup or write, and commit after the last
 * write.
 */
#include "output/xlsxpackage.h"

#include "output/xmlsplice.h"
#include "store/wholefile.h"

#include <QDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

namespace xlsx {

namespace {

QString Folded(const QString& part)
{
    return part.toLower();
}

// The folder of a part, which relative targets start from ("xl" for "xl/workbook.xml").
QString FolderOf(const QString& part)
{
    // A part at the package root has no folder; its relative targets are taken as they are.
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

QString ResolvedTarget(const QString& sourcePart, const QString& target)
{
    // Targets are percent-decoded. A leading '/' makes them package-absolute, and the slash is
    // dropped: "/xl/styles.xml" gives "xl/styles.xml".
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    if (decoded.startsWith(u'/'))
        return QDir::cleanPath(decoded).mid(1);
    const QString folder = FolderOf(sourcePart);
    // From "xl/workbook.xml", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml". cleanPath
    // folds ".." and "." segments.
    return QDir::cleanPath(folder.isEmpty() ? decoded : folder + u'/' + decoded);
}

// The relationship attribute of a sheet entry ("r:id"), whatever its prefix.
QString RelationshipId(const QXmlStreamAttributes& attributes)
{
    // Matched by local name and namespace, so any prefix bound to a namespace ending in
    // "relationships" is found.
    for (const QXmlStreamAttribute& attribute : attributes)
        if (attribute.name() == u"id" && attribute.namespaceUri().endsWith(u"relationships"))
            return attribute.value().toString();
    return {};
}

} // namespace

bool IsKind(const Relationship& relationship, const QString& kind)
{
    // The '/' keeps a kind from matching the end of a longer segment: "worksheet" does not match
    // ".../xworksheet".
    return relationship.type.endsWith(u'/' + kind);
}

QString RelationshipsPart(const QString& part)
{
    const QString folder = FolderOf(part);
    // "xl/workbook.xml" gives folder "xl" and name "workbook.xml", hence
    // "xl/_rels/workbook.xml.rels"; the empty part gives "_rels/.rels".
    const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + name +
           QStringLiteral(".rels");
}

PackageReader::PackageReader(const QString& path) : m_zip(std::make_unique<QuaZip>(path)) {}

PackageReader::PackageReader(QIODevice* device) : m_zip(std::make_unique<QuaZip>(device)) {}

PackageReader::~PackageReader() = default;

Outcome PackageReader::open()
{
    if (!m_zip->open(QuaZip::mdUnzip))
        return Outcome::failure(QStringLiteral("O arquivo não é uma pasta de trabalho válida (erro %1).")
                                    .arg(m_zip->getZipError()));
    // The hash's insert replaces an existing key, so of two entries that differ only in case the
    // later one in archive order is found.
    m_entries = m_zip->getFileNameList();
    for (const QString& entry : std::as_const(m_entries))
        m_byFoldedName.insert(Folded(entry), entry);
    return Outcome::success();
}

QString PackageReader::entry(const QString& part) const
{
    return m_byFoldedName.value(Folded(part));
}

Outcome PackageReader::read(const QString& part, QByteArray& content)
{
    const QString name = entry(part);
    // The archive's own spelling is looked up first, so the case-sensitive selection then finds
    // it.
    if (name.isEmpty() || !m_zip->setCurrentFile(name, QuaZip::csSensitive))
        return Outcome::failure(QStringLiteral("A parte %1 não existe na pasta de trabalho.").arg(part));
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure(QStringLiteral("A parte %1 não pôde ser aberta.").arg(part));
    content = file.readAll();
    file.close();
    // Checked after close, where the unzip layer reports problems such as a bad checksum.
    if (file.getZipError() != UNZ_OK)
        return Outcome::failure(QStringLiteral("A parte %1 está danificada.").arg(part));
    return Outcome::success();
}

Outcome PackageReader::relationships(const QString& part, QList<Relationship>& relationships)
{
    relationships.clear();
    const QString relsPart = RelationshipsPart(part);
    // A part without a relationships part has no relationships; this is success with an empty
    // list.
    if (entry(relsPart).isEmpty())
        return Outcome::success();
    QByteArray bytes;
    XmlText xml;
    if (Outcome read = this->read(relsPart, bytes); !read)
        return read;
    if (Outcome decoded = XmlText::decode(bytes, relsPart, xml); !decoded)
        return decoded;
    QXmlStreamReader reader(xml.text);
    while (reader.readNextStartElement()) {
        // The root Relationships is entered; any other element is skipped with its children.
        if (reader.name() != u"Relationship") {
            if (reader.name() != u"Relationships")
                reader.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        Relationship relationship{attributes.value(QLatin1String("Id")).toString(),
                                  attributes.value(QLatin1String("Type")).toString(),
                                  {}};
        // External targets are not parts of the package and keep an empty target.
        if (attributes.value(QLatin1String("TargetMode")) != u"External")
            relationship.target = ResolvedTarget(part, attributes.value(QLatin1String("Target")).toString());
        relationships.append(relationship);
        reader.skipCurrentElement();
    }
    if (reader.hasError())
        return XmlFailure(relsPart, reader);
    return Outcome::success();
}

Outcome ReadWorkbookParts(PackageReader& package, WorkbookParts& parts)
{
    // Reset so a failure partway leaves no parts from an earlier call.
    parts = {};
    QList<Relationship> packageRelationships;
    // The empty part stands for the package itself, whose relationships are in "_rels/.rels".
    if (Outcome read = package.relationships(QString(), packageRelationships); !read)
        return read;
    for (const Relationship& relationship : std::as_const(packageRelationships))
        if (IsKind(relationship, QStringLiteral("officeDocument")))
            parts.workbook = relationship.target;
    // The workbook relationship must point to an entry the archive actually has.
    if (parts.workbook.isEmpty() || package.entry(parts.workbook).isEmpty())
        return Outcome::failure(QStringLiteral("O arquivo não é uma pasta de trabalho válida."));
    if (Outcome read = package.relationships(parts.workbook, parts.relationships); !read)
        return read;

    QByteArray bytes;
    XmlText xml;
    if (Outcome read = package.read(parts.workbook, bytes); !read)
        return read;
    if (Outcome decoded = XmlText::decode(bytes, parts.workbook, xml); !decoded)
        return decoded;
    QXmlStreamReader reader(xml.text);
    // workbook > sheets > sheet
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"sheet")
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        // A sheet whose id matches no relationship keeps an empty part and counts as no worksheet.
        SheetEntry sheet{attributes.value(QLatin1String("name")).toString(), {}, false};
        const QString id = RelationshipId(attributes);
        for (const Relationship& relationship : std::as_const(parts.relationships))
            if (relationship.id == id) {
                sheet.part = relationship.target;
                sheet.worksheet = IsKind(relationship, QStringLiteral("worksheet"));
            }
        parts.sheets.append(sheet);
    }
    if (reader.hasError())
        return XmlFailure(parts.workbook, reader);
    return Outcome::success();
}

// m_file is declared before m_zip, so the scratch file exists before QuaZip takes its device and
// outlives it on destruction.
PackageWriter::PackageWriter(const QString& path)
    : m_file(std::make_unique<WholeFile>(path)), m_zip(std::make_unique<QuaZip>(&m_file->device()))
{}

// Without m_file, failures are reported with QuaZip's error code instead.
PackageWriter::PackageWriter(QIODevice* device) : m_zip(std::make_unique<QuaZip>(device)) {}

// Closing here finishes the archive on the device; the scratch file is then dropped uncommitted.
PackageWriter::~PackageWriter()
{
    // A file not committed is dropped with m_file.
    if (m_zip->isOpen())
        m_zip->close();
}

Outcome PackageWriter::open()
{
    // The scratch file must be open before QuaZip starts writing to its device.
    if (m_file)
        if (Outcome opened = m_file->open(); !opened)
            return opened;
    // QuaZip must not close the device itself, since the scratch file still has to commit it.
    m_zip->setAutoClose(false);
    m_zip->setUtf8Enabled(true);
    if (!m_zip->open(QuaZip::mdCreate))
        return failure(QString());
    return Outcome::success();
}

Outcome PackageWriter::failure(const QString& part) const
{
    // Written to a file, the file says why (a full disk), naming it.
    if (m_file)
        return m_file->failed();
    // QuaZip's error code stands as the reason; an empty part means the package as a whole.
    const QString reason = QString::number(m_zip->getZipError());
    return Outcome::failure(part.isEmpty()
                                ? QStringLiteral("Erro ao gravar a pasta de trabalho: %1").arg(reason)
                                : QStringLiteral("Erro ao gravar a parte %1: %2").arg(part, reason));
}

Outcome PackageWriter::write(const QString& part, const QByteArrayList& content)
{
    QuaZipFile file(m_zip.get());
    // The fastest compression: a long evaluation's sheet is tens of megabytes of repetitive text.
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(part), nullptr, 0, Z_DEFLATED, Z_BEST_SPEED))
        return failure(part);
    for (const QByteArray& piece : content)
        if (file.write(piece) != piece.size())
            return failure(part);
    file.close();
    // close finishes the entry, so its errors show only after it.
    if (file.getZipError() != ZIP_OK)
        return failure(part);
    return Outcome::success();
}

Outcome PackageWriter::copy(PackageReader& from, const QString& entry)
{
    QuaZip& source = from.zip();
    QuaZipFileInfo64 info;
    if (!source.setCurrentFile(entry, QuaZip::csSensitive) || !source.getCurrentFileInfo(&info))
        return Outcome::failure(QStringLiteral("A parte %1 não pôde ser lida.").arg(entry));
    QuaZipFile in(&source);
    int method = 0;
    int level = 0;
    // Opened raw: the compressed bytes are read unchanged, and the method and level they were made
    // with are returned.
    if (!in.open(QIODevice::ReadOnly, &method, &level, true))
        return Outcome::failure(QStringLiteral("A parte %1 não pôde ser lida.").arg(entry));
    const QByteArray stored = in.readAll();
    in.close();

    // In raw mode QuaZip cannot compute the checksum or the uncompressed size, so both come from
    // the source entry's info, along with its time.
    QuaZipNewInfo target(entry);
    target.dateTime = info.dateTime;
    target.uncompressedSize = info.uncompressedSize;
    QuaZipFile out(m_zip.get());
    // entry must be the source archive's own spelling, since it is selected case-sensitively and
    // written under that name.
    if (!out.open(QIODevice::WriteOnly, target, nullptr, info.crc, method, level, true) ||
        out.write(stored) != stored.size())
        return failure(entry);
    out.close();
    if (out.getZipError() != ZIP_OK)
        return failure(entry);
    return Outcome::success();
}

Outcome PackageWriter::commit()
{
    // Closing writes the archive's directory; only after it has succeeded may the scratch file
    // replace the target.
    m_zip->close();
    if (m_zip->getZipError() != ZIP_OK)
        return failure(QString());
    return m_file ? m_file->commit() : Outcome::success();
}

} // namespace xlsx
