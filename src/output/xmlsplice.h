#pragma once

#include "store/outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Changing a few elements of an XML part while every other character stays as it was: the part
// is read with QXmlStreamReader, whose offsets mark where elements start and end, and the changes
// are spliced into the original text.
namespace xlsx {

// A part's text. Parts must be UTF-8 (what spreadsheet applications write); a byte-order mark is
// kept aside and put back when the part is encoded again.
struct XmlText
{
    QString text;
    bool byteOrderMark = false;

    static inline const QByteArray ByteOrderMark{"\xEF\xBB\xBF"};

    static Outcome decode(const QByteArray& bytes, const QString& part, XmlText& xml);
};

// Where the element whose start (or end) token the reader has just read begins: the '<' before
// the reader's offset. Attribute values cannot hold a bare '<', so the nearest one is the tag's.
qsizetype TagStart(const QString& text, const QXmlStreamReader& reader);

// The element the reader stands on (a start element), from its '<' to the end of its end tag;
// the reader is left on the end tag.
struct Span
{
    qsizetype start = -1;
    qsizetype end = -1;
    bool found() const { return start >= 0; }
};
Span SkipElement(const QString& text, QXmlStreamReader& reader);

// A start tag's text with the attribute set (replaced or added) or removed; the rest of the tag
// stays as written.
QString WithAttribute(const QString& tag, const QString& name, const QString& value);
QString WithoutAttribute(const QString& tag, const QString& name);

// Replacements of spans of one text, applied together; spans must not overlap.
class TextEdits
{
public:
    void replace(qsizetype start, qsizetype end, const QString& with);
    void insert(qsizetype at, const QString& text) { replace(at, at, text); }
    QString apply(const QString& source) const;

private:
    struct Edit
    {
        qsizetype start;
        qsizetype end;
        QString with;
    };
    QList<Edit> m_edits;
};

// Writes the declarations into the start tag the writer has open: a kept element's own
// namespaces, which what was kept of it may use.
void WriteNamespaces(QXmlStreamWriter& writer, const QXmlStreamNamespaceDeclarations& namespaces);

// The reader's error as the failure of a part.
Outcome XmlFailure(const QString& part, const QXmlStreamReader& reader);

// "p:name" for a prefix p, "name" without one.
QString Qualified(const QString& prefix, const QString& name);

} // namespace xlsx
