#include "output/xmlsplice.h"

#include <QRegularExpression>
#include <algorithm>

namespace xlsx {

namespace {

// The declared encoding, when the part declares one.
QString DeclaredEncoding(const QByteArray& bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([^"']+)["'])"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(200)));
    return match.hasMatch() ? match.captured(1) : QString();
}

QRegularExpression AttributePattern(const QString& name)
{
    return QRegularExpression(
        QStringLiteral(R"(\s%1\s*=\s*("[^"]*"|'[^']*'))").arg(QRegularExpression::escape(name)));
}

QString Escaped(const QString& value)
{
    QString escaped = value.toHtmlEscaped();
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
    const bool utf16 = body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF");
    if (utf16 || (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0))
        return Outcome::failure(QStringLiteral("A parte %1 não está em UTF-8.").arg(part));
    xml.text = QString::fromUtf8(body);
    return Outcome::success();
}

qsizetype TagStart(const QString& text, const QXmlStreamReader& reader)
{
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
    const QRegularExpressionMatch match = AttributePattern(name).match(changed);
    if (match.hasMatch())
        return changed.replace(match.capturedStart(), match.capturedLength(), assignment);
    const qsizetype close = changed.endsWith(QLatin1String("/>")) ? changed.size() - 2 : changed.size() - 1;
    return changed.insert(close, assignment);
}

QString WithoutAttribute(const QString& tag, const QString& name)
{
    QString changed = tag;
    return changed.remove(AttributePattern(name));
}

void TextEdits::replace(qsizetype start, qsizetype end, const QString& with)
{
    m_edits.append({start, end, with});
}

QString TextEdits::apply(const QString& source) const
{
    QList<Edit> edits = m_edits;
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

Outcome XmlFailure(const QString& part, const QXmlStreamReader& reader)
{
    return Outcome::failure(QStringLiteral("A parte %1 não pôde ser lida (linha %2): %3")
                                .arg(part)
                                .arg(reader.lineNumber())
                                .arg(reader.errorString()));
}

QString Qualified(const QString& prefix, const QString& name)
{
    return prefix.isEmpty() ? name : prefix + u':' + name;
}

} // namespace xlsx
