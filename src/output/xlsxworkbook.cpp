/*
 * Builds an .xlsx package by copying a source package entry by entry while rewriting a few of its
 * parts. A new workbook is first built in memory by EmptyWorkbook, read back through a
 * PackageReader, and from there follows the same path as a template. WriteFrom reads the
 * workbook's parts and asks FindLeftOut for the calculation chain and the macro parts.
 * ChangedParts then edits the styles, the data sheet, the content types, the workbook, its
 * relationships and the other sheets. Finally every source entry is written to the target: edited
 * bytes where there are some, nothing for left-out parts, and the stored entry otherwise. Problems
 * in the source are wrapped by SourceFailure with the template's name, while failures of the
 * target are returned as they are.
 */
#include "output/xlsxworkbook.h"

#include "output/xlsxparts.h"
#include "output/xlsxsheet.h"
#include "output/xmlsplice.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

namespace xlsx {

namespace {

const QString MainNamespace = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString RelationshipsNamespace =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString PackageRelationshipsNamespace =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString ContentTypesPart = QStringLiteral("[Content_Types].xml");

using Attributes = std::initializer_list<std::pair<const char*, QString>>;

// Attributes are written in the order given. The start tag stays open after this returns, so a
// following writeAttribute still adds to it, which is how the sheet's r:id and the cell format's
// xfId are set.
void Element(QXmlStreamWriter& writer, const char* name, Attributes attributes)
{
    writer.writeEmptyElement(QLatin1String(name));
    for (const auto& [attribute, value] : attributes)
        writer.writeAttribute(QLatin1String(attribute), value);
}

// One part of the new workbook, written by `body` inside its root element.
template <typename Body> QByteArray Part(const char* root, const QString& ns, Body body)
{
    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    // Passing true writes standalone="yes" in the declaration.
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    writer.writeStartElement(QLatin1String(root));
    writer.writeDefaultNamespace(ns);
    body(writer);
    // writeEndDocument closes every element still open, the root included, so a body only has to
    // close the elements it opens itself.
    writer.writeEndDocument();
    return xml;
}

QByteArray Relationships(Attributes targets)
{
    return Part("Relationships", PackageRelationshipsNamespace, [&](QXmlStreamWriter& w) {
        // Ids are numbered from 1 in the order of the targets. In the workbook's relationships
        // below, the worksheet comes first and therefore gets rId1, which the sheet element refers
        // to.
        int id = 0;
        for (const auto& [kind, target] : targets)
            Element(w, "Relationship",
                    {{"Id", QStringLiteral("rId%1").arg(++id)},
                     {"Type",
                      QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") +
                          QLatin1String(kind)},
                     {"Target", target}});
    });
}

// The package of an empty workbook with one empty sheet: what a new workbook starts from. It
// goes through the same changes as a template.
QList<std::pair<QString, QByteArray>> EmptyWorkbook(const QString& sheetName)
{
    // Prefix shared by the worksheet and styles content types; each override appends its own
    // suffix.
    const QString types = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
    return {
        {ContentTypesPart,
         Part("Types", QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"),
              [&](QXmlStreamWriter& w) {
                  Element(w, "Default",
                          {{"Extension", "rels"},
                           {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}});
                  Element(w, "Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}});
                  Element(w, "Override",
                          {{"PartName", "/xl/workbook.xml"}, {"ContentType", WorkbookContentType}});
                  Element(
                      w, "Override",
                      {{"PartName", "/xl/worksheets/sheet1.xml"}, {"ContentType", types + "worksheet+xml"}});
                  Element(w, "Override",
                          {{"PartName", "/xl/styles.xml"}, {"ContentType", types + "styles+xml"}});
              })},
        {QStringLiteral("_rels/.rels"), Relationships({{"officeDocument", "xl/workbook.xml"}})},
        {QStringLiteral("xl/workbook.xml"),
         Part("workbook", MainNamespace,
              [&](QXmlStreamWriter& w) {
                  // Declares the r prefix on the root, so the sheet's r:id attribute below needs
                  // no declaration of its own.
                  w.writeNamespace(RelationshipsNamespace, QStringLiteral("r"));
                  w.writeStartElement(QStringLiteral("bookViews"));
                  Element(w, "workbookView", {});
                  w.writeEndElement();
                  w.writeStartElement(QStringLiteral("sheets"));
                  Element(w, "sheet", {{"name", sheetName}, {"sheetId", "1"}});
                  // This must match the id the worksheet relationship gets by being first in the
                  // workbook's relationships.
                  w.writeAttribute(RelationshipsNamespace, QStringLiteral("id"), QStringLiteral("rId1"));
                  w.writeEndElement();
              })},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         Relationships({{"worksheet", "worksheets/sheet1.xml"}, {"styles", "styles.xml"}})},
        {QStringLiteral("xl/styles.xml"),
         Part("styleSheet", MainNamespace,
              [](QXmlStreamWriter& w) {
                  // A minimal stylesheet: one font, two fills, one border, one style format and
                  // one cell format. Every index points at entry 0 of its list, so EditStyles has
                  // a complete stylesheet to add to.
                  w.writeStartElement(QStringLiteral("fonts"));
                  w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
                  w.writeStartElement(QStringLiteral("font"));
                  Element(w, "sz", {{"val", "11"}});
                  Element(w, "name", {{"val", "Calibri"}});
                  Element(w, "family", {{"val", "2"}});
                  w.writeEndElement();
                  w.writeEndElement();
                  w.writeStartElement(QStringLiteral("fills"));
                  w.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
                  for (const char* pattern : {"none", "gray125"}) {
                      w.writeStartElement(QStringLiteral("fill"));
                      Element(w, "patternFill", {{"patternType", pattern}});
                      w.writeEndElement();
                  }
                  w.writeEndElement();
                  w.writeStartElement(QStringLiteral("borders"));
                  w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
                  w.writeStartElement(QStringLiteral("border"));
                  for (const char* side : {"left", "right", "top", "bottom", "diagonal"})
                      Element(w, side, {});
                  w.writeEndElement();
                  w.writeEndElement();
                  // Both format lists use the same attributes; the cell format also gets xfId 0,
                  // which points at the only style format.
                  const Attributes format{
                      {"numFmtId", "0"}, {"fontId", "0"}, {"fillId", "0"}, {"borderId", "0"}};
                  w.writeStartElement(QStringLiteral("cellStyleXfs"));
                  w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
                  Element(w, "xf", format);
                  w.writeEndElement();
                  w.writeStartElement(QStringLiteral("cellXfs"));
                  w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
                  Element(w, "xf", format);
                  w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
                  w.writeEndElement();
                  w.writeStartElement(QStringLiteral("cellStyles"));
                  w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
                  Element(w, "cellStyle", {{"name", "Normal"}, {"xfId", "0"}, {"builtinId", "0"}});
                  w.writeEndElement();
              })},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         Part("worksheet", MainNamespace,
              [](QXmlStreamWriter& w) {
                  // The sheet starts with only A1 as its dimension and no rows; MergeSheet
                  // replaces the dimension and fills sheetData.
                  Element(w, "dimension", {{"ref", "A1"}});
                  w.writeStartElement(QStringLiteral("sheetViews"));
                  Element(w, "sheetView", {{"tabSelected", "1"}, {"workbookViewId", "0"}});
                  w.writeEndElement();
                  Element(w, "sheetFormatPr", {{"defaultRowHeight", "15"}});
                  Element(w, "sheetData", {});
                  Element(w, "pageMargins",
                          {{"left", "0.7"},
                           {"right", "0.7"},
                           {"top", "0.75"},
                           {"bottom", "0.75"},
                           {"header", "0.3"},
                           {"footer", "0.3"}});
              })},
    };
}

// What the new workbook leaves out of the source: the calculation chain (rebuilt by the
// application; it would name cells that hold no formula any more) and the macros with the parts
// they bring. Part names in lower case.
struct LeftOut
{
    // Part names in lower case, compared with each archive entry after lower-casing it in
    // WriteFrom.
    QSet<QString> parts;
    // Ids of the workbook relationships that EditRelationships removes.
    QSet<QString> workbookRelationships;
};

// Only the workbook's direct vbaProject and calcChain relationships are looked at, plus one level
// of the macro project's own relationships. A failure to read those relationships stops the
// export.
Outcome FindLeftOut(PackageReader& source, const WorkbookParts& workbook, LeftOut& leftOut)
{
    for (const Relationship& relationship : workbook.relationships) {
        const bool macros = IsKind(relationship, QStringLiteral("vbaProject"));
        if (!macros && !IsKind(relationship, QStringLiteral("calcChain")))
            continue;
        leftOut.workbookRelationships.insert(relationship.id);
        // A relationship with no target still has its id removed from the workbook, but it names
        // no part to skip.
        if (relationship.target.isEmpty())
            continue;
        leftOut.parts.insert(relationship.target.toLower());
        if (!macros)
            continue;
        // The macro project's signatures hang from its own relationships.
        QList<Relationship> projectParts;
        if (Outcome read = source.relationships(relationship.target, projectParts); !read)
            return read;
        // The project's own relationships part is left out too, so nothing in the result points at
        // the removed project.
        leftOut.parts.insert(RelationshipsPart(relationship.target).toLower());
        for (const Relationship& part : std::as_const(projectParts))
            if (!part.target.isEmpty())
                leftOut.parts.insert(part.target.toLower());
    }
    return Outcome::success();
}

// A change of a part: its text in, its new content (UTF-8, in pieces) out.
using Edit = std::function<Outcome(const QString& text, const QString& part, QByteArrayList& changed)>;

// A change made on the part's text.
Edit TextEdit(std::function<Outcome(QString& text, const QString& part)> edit)
{
    // The edit works on a copy, and the whole edited text becomes one UTF-8 piece. The piece is
    // set even when the edit fails, but callers stop on the failed outcome and never write it.
    return [edit](const QString& text, const QString& part, QByteArrayList& changed) {
        QString edited = text;
        Outcome outcome = edit(edited, part);
        changed = {edited.toUtf8()};
        return outcome;
    };
}

// A part of the source that the source does not allow: the source by its name (nothing for our
// own empty workbook).
Outcome SourceFailure(const QString& sourceName, const Outcome& reason)
{
    // An empty name marks the built-in empty workbook; its errors are returned without naming a
    // source.
    if (sourceName.isEmpty())
        return reason;
    return Outcome::failure(QStringLiteral("O modelo %1 não pôde ser usado: %2")
                                .arg(QDir::toNativeSeparators(sourceName), reason.error));
}

// The new parts, by the archive's spelling of their names, made from the source's.
Outcome ChangedParts(PackageReader& source, int sheetNumber, SheetContent& content, const LeftOut& leftOut,
                     const WorkbookParts& workbook, QHash<QString, QByteArrayList>& changed)
{
    QString dataPart;
    if (Outcome found = WorksheetPart(workbook, sheetNumber, dataPart); !found)
        return found;
    // This index is only reached once WorksheetPart has found a part for this sheet number.
    const SheetEntry& dataSheet = workbook.sheets[sheetNumber - 1];
    QString styles;
    // If there are several styles relationships, the last one found wins.
    for (const Relationship& relationship : std::as_const(workbook.relationships))
        if (IsKind(relationship, QStringLiteral("styles")))
            styles = relationship.target;
    if (styles.isEmpty())
        return Outcome::failure(QStringLiteral("A pasta de trabalho não tem a parte de estilos."));
    const QString workbookRelationships = RelationshipsPart(workbook.workbook);
    // The data sheet must not be one of the parts edited here for another reason: two edits of one
    // entry would collide in `changed`, and the later one would replace the earlier.
    for (const QString& other : {styles, workbook.workbook, ContentTypesPart, workbookRelationships})
        if (dataPart.compare(other, Qt::CaseInsensitive) == 0)
            return Outcome::failure(
                QStringLiteral("A planilha \"%1\" não é uma planilha de dados.").arg(dataSheet.name));

    // The styles go first: the sheet's cells need the numbers of the new cell formats; the sheet
    // goes before the workbook, whose print area follows what the sheet holds.
    int firstLookFormat = 0;
    SheetArea filled;
    // The lambdas capture firstLookFormat and filled by reference. A value set by one edit reaches
    // the edits after it only because the loop below runs this list in order.
    QList<std::pair<QString, Edit>> edits{
        {styles, TextEdit([&](QString& text, const QString& part) {
             return EditStyles(text, part, firstLookFormat);
         })},
        {dataPart,
         [&](const QString& text, const QString& part, QByteArrayList& merged) {
             // Cached values are removed from a copy, and MergeSheet works on that copy.
             QString withoutValues = text;
             if (Outcome removed = RemoveCachedValues(withoutValues, part); !removed)
                 return removed;
             return MergeSheet(withoutValues, part, dataSheet.name, content, firstLookFormat, merged, filled);
         }},
        {ContentTypesPart, TextEdit([&](QString& text, const QString&) {
             return EditContentTypes(text, workbook.workbook, leftOut.parts);
         })},
        {workbook.workbook, TextEdit([&](QString& text, const QString& part) {
             return EditWorkbook(text, part, {sheetNumber - 1, dataSheet.name, filled});
         })},
    };
    // The relationships part is edited only when something is left out; otherwise it is copied as
    // stored.
    if (!leftOut.workbookRelationships.isEmpty())
        edits.append({workbookRelationships, TextEdit([&](QString& text, const QString& part) {
                          return EditRelationships(text, part, leftOut.workbookRelationships);
                      })});
    // Every other sheet's formulas are worked out anew as well: they may work on the data. A sheet
    // whose part is missing is the application's concern, not the export's.
    for (const SheetEntry& sheet : workbook.sheets)
        if (sheet.worksheet && !source.entry(sheet.part).isEmpty() &&
            sheet.part.compare(dataPart, Qt::CaseInsensitive) != 0 &&
            std::none_of(edits.cbegin(), edits.cend(), [&](const auto& edit) {
                // A part already in the list is skipped, such as a sheet whose part is also the
                // styles part. A second edit would replace the first one's result in `changed`.
                return edit.first.compare(sheet.part, Qt::CaseInsensitive) == 0;
            }))
            edits.append({sheet.part, TextEdit(RemoveCachedValues)});

    for (const auto& [part, edit] : edits) {
        // readXml gives the decoded text and records whether a byte-order mark was present.
        XmlText xml;
        if (Outcome read = source.readXml(part, xml); !read)
            return read;
        QByteArrayList edited;
        if (Outcome done = edit(xml.text, part, edited); !done)
            return done;
        // The mark goes back in front of the first piece, so the part's encoding stays as it was
        // stored.
        if (xml.byteOrderMark)
            edited.prepend(XmlText::ByteOrderMark);
        // The result is keyed by the archive's own spelling of the name. WriteFrom looks up each
        // archive entry exactly, so a part named in different case in the relationships still
        // matches its entry.
        changed.insert(source.entry(part), edited);
    }
    return Outcome::success();
}

// All reading and editing is done before the target is opened, so the target is only opened once
// every edit has succeeded.
Outcome WriteFrom(PackageReader& source, const QString& sourceName, int sheetNumber, const QString& path,
                  SheetContent& content)
{
    WorkbookParts workbook;
    if (Outcome read = ReadWorkbookParts(source, workbook); !read)
        return SourceFailure(sourceName, read);
    LeftOut leftOut;
    if (Outcome found = FindLeftOut(source, workbook, leftOut); !found)
        return SourceFailure(sourceName, found);
    QHash<QString, QByteArrayList> changed;
    if (Outcome made = ChangedParts(source, sheetNumber, content, leftOut, workbook, changed); !made)
        return SourceFailure(sourceName, made);

    PackageWriter target(path);
    if (Outcome opened = target.open(); !opened)
        return opened;
    // The target's entries follow the source's order.
    for (const QString& entry : source.entries()) {
        if (leftOut.parts.contains(entry.toLower()))
            continue;
        // Edited parts are written from their UTF-8 pieces instead of the stored bytes.
        if (const auto found = changed.constFind(entry); found != changed.cend()) {
            if (Outcome written = target.write(entry, *found); !written)
                return written;
            continue;
        }
        // Untouched entries are read and written as the source stores them.
        StoredEntry stored;
        if (Outcome read = source.readStored(entry, stored); !read)
            return SourceFailure(sourceName, read);
        if (Outcome written = target.write(stored); !written)
            return written;
    }
    // Every failure above returns before this commit, so only a complete run reaches it.
    return target.commit();
}

} // namespace

// OpenWorkbook both opens the package and reads its parts; the sheets come back in the workbook's
// order, whatever their kind.
Outcome ReadSheets(const QString& path, QList<SheetEntry>& sheets)
{
    PackageReader package(path);
    WorkbookParts workbook;
    if (Outcome opened = OpenWorkbook(package, workbook); !opened)
        return opened;
    sheets = workbook.sheets;
    return Outcome::success();
}

Outcome WriteWorkbook(const QString& path, const QString& sheetName, SheetContent& content)
{
    // The empty workbook is built as an archive in memory, then read back as if it were a
    // template.
    QByteArray archive;
    QBuffer device(&archive);
    {
        // The writer lives in its own block, so it is gone before the buffer is closed and read.
        PackageWriter empty(&device);
        if (Outcome opened = empty.open(); !opened)
            return opened;
        for (const auto& [part, bytes] : EmptyWorkbook(sheetName))
            if (Outcome written = empty.write(part, {bytes}); !written)
                return written;
        if (Outcome committed = empty.commit(); !committed)
            return committed;
    }
    device.close();
    PackageReader source(&device);
    if (Outcome opened = source.open(); !opened)
        return opened;
    // The empty source name keeps SourceFailure from naming a template, and sheet 1 is the empty
    // workbook's only sheet.
    return WriteFrom(source, QString(), 1, path, content);
}

Outcome WriteFromTemplate(const QString& templatePath, int sheet, const QString& path, SheetContent& content)
{
    PackageReader source(templatePath);
    // A template that cannot be opened is reported with its path, like every other failure from
    // the source.
    if (Outcome opened = source.open(); !opened)
        return SourceFailure(templatePath, opened);
    return WriteFrom(source, templatePath, sheet, path, content);
}

} // namespace xlsx
