/*
 * Helpers for changing XML parts as text so that untouched characters stay exactly as written.
 * decode accepts only UTF-8 parts without a document type and keeps any byte-order mark aside.
 * TagStart and SkipElement turn QXmlStreamReader's character offsets into spans of that text.
 * WithAttribute and WithoutAttribute rewrite one attribute inside a tag string, located by
 * AttributeSpan. TextEdits collects replacements expressed as offsets in the original text and
 * applies them in one pass, so an earlier replacement never shifts the offsets of a later one.
 */
#include "output/xmlsplice.h"

#include <QRegularExpression>
#include <algorithm>

namespace xlsx {

namespace {

// The declared encoding, when the part declares one.
QString DeclaredEncoding(const QByteArray& bytes)
{
    // Only the XML declaration is searched. The first 200 bytes are read as Latin-1, so any bytes
    // give a string to search.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([^"']+)["'])"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(200)));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Where the attribute `name` of a start tag is, from the blank before it to the end of its value;
// found() is false when the tag has none. The tag is read attribute by attribute, so a value that
// holds text like ' name="x"' is never taken for the attribute.
Span AttributeSpan(const QString& tag, const QString& name)
{
    auto blank = [&](qsizetype i) { return i < tag.size() && tag[i].isSpace(); };
    auto nameChar = [&](qsizetype i) {
        return i < tag.size() && !tag[i].isSpace() && tag[i] != u'=' && tag[i] != u'>' && tag[i] != u'/';
    };
    // Skips the element name. The span of an attribute starts at the blank before it, so replacing
    // or removing it leaves no stray or doubled space. For example, in <c r="A1" s="3"/> the
    // attribute s spans from 9 to 15, which is the text ` s="3"`.
    qsizetype i = 1; // past '<'
    while (nameChar(i))
        ++i;
    while (i < tag.size()) {
        const qsizetype start = i;
        while (blank(i))
            ++i;
        const qsizetype nameStart = i;
        while (nameChar(i))
            ++i;
        // Anything other than a well-formed name="value" pair, such as '/' or '>', ends the search
        // with nothing found.
        if (i == nameStart)
            break;
        const QStringView attribute = QStringView(tag).mid(nameStart, i - nameStart);
        while (blank(i))
            ++i;
        if (i >= tag.size() || tag[i] != u'=')
            break;
        ++i;
        while (blank(i))
            ++i;
        if (i >= tag.size() || (tag[i] != u'"' && tag[i] != u'\''))
            break;
        // The value closes at the next quote of the same kind, so a single quote inside a
        // double-quoted value does not end it.
        const qsizetype close = tag.indexOf(tag[i], i + 1);
        if (close < 0)
            break;
        i = close + 1;
        if (attribute == name)
            return {start, i};
    }
    return {};
}

QString Escaped(const QString& value)
{
    QString escaped = value.toHtmlEscaped();
    // Line breaks and tabs become character references; written as they are, a reader would
    // normalize them to spaces in an attribute value.
    escaped.replace(u'\n', QStringLiteral("&#10;"));
    escaped.replace(u'\r', QStringLiteral("&#13;"));
    escaped.replace(u'\t', QStringLiteral("&#9;"));
    return escaped;
}

} // namespace

Outcome XmlText::decode(const QByteArray& bytes, const QString& part, XmlText& xml)
{
    xml.byteOrderMark = bytes.startsWith(ByteOrderMark);
    const QByteArray body = xml.byteOrderMark ? bytes.mid(ByteOrderMark.size()) : bytes;
    const QString encoding = DeclaredEncoding(body);
    // UTF-16 is caught by its byte-order mark, because the declaration search on Latin-1 bytes
    // would not find a UTF-16 declaration.
    const bool utf16 = body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF");
    // A part with no declared encoding is accepted as UTF-8.
    if (utf16 || (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0))
        return Outcome::failure(QStringLiteral("A parte %1 não está em UTF-8.").arg(part));
    xml.text = QString::fromUtf8(body);
    // The parts never declare a document type; its entities would put text where the reader's
    // offsets do not see it.
    if (xml.text.contains(QLatin1String("<!DOCTYPE")))
        return Outcome::failure(QStringLiteral("A parte %1 declara um tipo de documento, o que uma pasta de "
                                               "trabalho não pode ter.")
                                    .arg(part));
    return Outcome::success();
}

qsizetype TagStart(const QString& text, const QXmlStreamReader& reader)
{
    // After a token the reader's offset is just past it, so the search starts one character back
    // and finds that token's '<'.
    return text.lastIndexOf(u'<', reader.characterOffset() - 1);
}

Span SkipElement(const QString& text, QXmlStreamReader& reader)
{
    Span span;
    span.start = TagStart(text, reader);
    reader.skipCurrentElement();
    span.end = reader.characterOffset();
    return span;
}

QString WithAttribute(const QString& tag, const QString& name, const QString& value)
{
    const QString assignment = QStringLiteral(" %1=\"%2\"").arg(name, Escaped(value));
    QString changed = tag;
    if (const Span found = AttributeSpan(tag, name); found.found())
        return changed.replace(found.start, found.end - found.start, assignment);
    // The new attribute goes before "/>" in an empty tag and before ">" otherwise. For example, <c
    // r="A1"/> becomes <c r="A1" s="2"/>.
    const qsizetype close = changed.endsWith(QLatin1String("/>")) ? changed.size() - 2 : changed.size() - 1;
    return changed.insert(close, assignment);
}

QString WithoutAttribute(const QString& tag, const QString& name)
{
    QString changed = tag;
    if (const Span found = AttributeSpan(tag, name); found.found())
        changed.remove(found.start, found.end - found.start);
    return changed;
}

void TextEdits::replace(qsizetype start, qsizetype end, const QString& with)
{
    m_edits.append({start, end, with});
}

QString TextEdits::apply(const QString& source) const
{
    QList<Edit> edits = m_edits;
    // The sort is stable, so two insertions at the same offset keep the order in which they were
    // added. Each copy resumes at the previous edit's end, which is why the spans must not
    // overlap.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.start < b.start; });
    QString result;
    result.reserve(source.size());
    qsizetype at = 0;
    for (const Edit& edit : edits) {
        result.append(QStringView(source).mid(at, edit.start - at));
        result.append(edit.with);
        at = edit.end;
    }
    result.append(QStringView(source).mid(at));
    return result;
}

void WriteNamespaces(QXmlStreamWriter& writer, const QXmlStreamNamespaceDeclarations& namespaces)
{
    for (const QXmlStreamNamespaceDeclaration& declaration : namespaces) {
        // An empty prefix is the default namespace. The xml prefix is bound by XML itself and is
        // not written again.
        if (declaration.prefix().isEmpty())
            writer.writeDefaultNamespace(declaration.namespaceUri().toString());
        else if (declaration.prefix() != u"xml")
            writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
    }
}

Outcome XmlFailure(const QString& part, const QXmlStreamReader& reader)
{
    // The reader's own text is English; where it stopped is what helps.
    return Outcome::failure(QStringLiteral("A parte %1 do arquivo não é um XML válido (linha %2, coluna %3).")
                                .arg(part)
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber()));
}

QString Qualified(const QString& prefix, const QString& name)
{
    return prefix.isEmpty() ? name : prefix + u':' + name;
}

} // namespace xlsx
