#include "store/inifile.h"

#include "core/format.h"
#include "core/windows1252.h"
#include "store/wholefile.h"

#include <QFile>
#include <QList>
#include <optional>
#include <utility>

namespace {

// The file as raw lines split at '\n' (a '\r' before it stays in its line), so that lines this
// code does not touch are written back exactly. A file ending in a line break has an empty
// last element.
//
// Files written on the original platform are Windows-1252, ours are UTF-8: a line that is not
// valid UTF-8 is read as Windows-1252, and a file that is not valid UTF-8 as a whole gets its new
// lines in Windows-1252 too, unless a text needs more than that code page holds, in which case
// the whole file turns into UTF-8.
struct Lines
{
    QList<QByteArray> raw;
    bool crlf = false;
    bool windows1252 = false;

    explicit Lines(const QByteArray& content) : raw(content.split('\n'))
    {
        crlf = raw.size() > 1 && raw.first().endsWith('\r');
        windows1252 = !QByteArrayView(content).isValidUtf8();
    }

    static QString decode(QByteArrayView line)
    {
        return line.isValidUtf8() ? QString::fromUtf8(line) : FromWindows1252(line);
    }

    QString text(qsizetype i) const
    {
        QByteArrayView line = raw[i];
        if (line.endsWith('\r'))
            line.chop(1);
        QString text = decode(line);
        if (i == 0 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }

    QByteArray newLine(const QString& text)
    {
        std::optional<QByteArray> line;
        if (windows1252) {
            line = ToWindows1252(text);
            if (!line)
                toUtf8();
        }
        if (!line)
            line = text.toUtf8();
        if (crlf)
            line->append('\r');
        return *line;
    }

    void toUtf8()
    {
        for (QByteArray& line : raw)
            line = decode(line).toUtf8();
        windows1252 = false;
    }
};

std::optional<QString> sectionOf(const QString& line)
{
    const QString t = Trim(line);
    const auto close = t.indexOf(u']');
    if (!t.startsWith(u'[') || close < 0)
        return std::nullopt;
    return Trim(t.mid(1, close - 1));
}

struct KeyValue
{
    QString key;
    QString value;
};

std::optional<KeyValue> keyValueOf(const QString& line)
{
    const QString t = Trim(line);
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#') || t.startsWith(u'['))
        return std::nullopt;
    const auto equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    KeyValue kv{Trim(line.left(equals)), Trim(line.mid(equals + 1))};
    if (kv.key.isEmpty())
        return std::nullopt;
    return kv;
}

// Windows' own reader drops one pair of quotes around a value: Serial="COM3" reads COM3.
bool isQuoted(const QString& value)
{
    return value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
           value.back() == value.front();
}

QString unquoted(const QString& value)
{
    return isQuoted(value) ? value.mid(1, value.size() - 2) : value;
}

// A value that would lose its own quotes on reading gets a pair more.
QString quotedForReading(const QString& value)
{
    return isQuoted(value) ? u'"' + value + u'"' : value;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key sits: the section's header line, the key's line and the section's last line that
// is not blank (-1 when absent), and later lines of the same key, which no reader sees.
struct Place
{
    qsizetype header = -1;
    qsizetype key = -1;
    qsizetype lastFilled = -1;
    QList<qsizetype> shadowed;
};

Place find(const Lines& lines, const QString& section, const QString& key)
{
    Place place;
    for (qsizetype i = 0; i < lines.raw.size(); ++i) {
        const QString text = lines.text(i);
        if (const auto name = sectionOf(text)) {
            if (place.header >= 0)
                break; // end of the wanted section
            if (sameName(*name, section))
                place.header = place.lastFilled = i;
            continue;
        }
        if (place.header < 0)
            continue;
        if (!Trim(text).isEmpty())
            place.lastFilled = i;
        const auto kv = keyValueOf(text);
        if (kv && sameName(kv->key, key)) {
            if (place.key < 0)
                place.key = i;
            else
                place.shadowed.append(i);
        }
    }
    return place;
}

// The file's content; nullopt when it exists but cannot be read.
std::optional<QByteArray> readContent(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Appends lines at the end of the file, before the empty element of a final line break.
void append(Lines& lines, const QList<QByteArray>& added)
{
    if (lines.raw.last().isEmpty())
        lines.raw.removeLast();
    lines.raw.append(added);
    lines.raw.append(QByteArray());
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto content = readContent(path_);
    if (!content)
        return defaultValue;
    const Lines lines(*content);
    const Place place = find(lines, section, key);
    if (place.key < 0)
        return defaultValue;
    return unquoted(keyValueOf(lines.text(place.key))->value);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    return ParseInteger(readString(section, key)).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const
{
    return ParseNumber(readString(section, key)).value_or(defaultValue);
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const auto content = readContent(path_);
    if (!content)
        return false;
    Lines lines(*content);
    QString oneLine = value;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    oneLine = quotedForReading(oneLine);

    const Place place = find(lines, section, key);
    if (place.key >= 0) {
        const QString old = lines.text(place.key);
        lines.raw[place.key] = lines.newLine(old.left(old.indexOf(u'=') + 1) + oneLine);
        // Copies of the key left by earlier writers go: the file keeps one line per key.
        for (auto i = place.shadowed.crbegin(); i != place.shadowed.crend(); ++i)
            lines.raw.removeAt(*i);
    } else if (place.header >= 0) {
        lines.raw.insert(place.lastFilled + 1, lines.newLine(key + u'=' + oneLine));
    } else {
        const QByteArray keyLine = lines.newLine(key + u'=' + oneLine);
        append(lines, {lines.newLine(u'[' + section + u']'), keyLine});
    }

    return bool(WriteWholeFile(path_, lines.raw.join('\n')));
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    return writeString(section, key, FloatToStr(value));
}
