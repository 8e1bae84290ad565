/*
 * Writes and reads an evaluation journal, a text file from which an interrupted run's data can be
 * rebuilt. It starts with a fixed version line, then a header record (TDadosHeader and the setup),
 * a protocol record with its stages, and after them one record per sample or heart-rate log line.
 * Each record is one line: eight hex digits of CRC-32, a space, and a tab-separated payload whose
 * first field names its kind. Members go to and from text through one Encode/Decode pair per type,
 * bound by the F field tables, so writing and reading walk the same lists in the same order.
 * Reading stops at the first line that fails its checksum, kind or sequence, and counts what it
 * dropped.
 */
#include "evaluation/journalformat.h"

#include <QDateTime>
#include <QFile>
#include <array>
#include <charconv>
#include <optional>
#include <type_traits>

namespace {

// Matched byte for byte at the start of the file; any other first line makes the journal
// unreadable.
const QByteArray VersionLine = QByteArrayLiteral("AERION-DIARIO 1\n");
constexpr char Tab = '\t';

// CRC-32 (IEEE 802.3, reflected, as zip uses).
quint32 Crc32(QByteArrayView bytes)
{
    // Built once, on first use: each entry is its byte after eight shift-and-xor steps with the
    // reflected polynomial.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Works on the UTF-8 bytes: backslash, tab, line feed and carriage return become two-character
// escapes, so a field never holds the tab that separates fields or the line feed that ends a
// record. UTF-8 multibyte sequences use only bytes of 0x80 and above, so they pass through
// unchanged.
QByteArray Escape(const QString& text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> Unescape(QByteArrayView field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // A lone backslash at the end, or any escape other than the four Escape writes, makes the
        // whole field unreadable instead of being taken as it stands.
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return QString::fromUtf8(out);
}

// The shortest text that reads back to the same bits (negative zero included).
QByteArray Encode(double v)
{
    // The shortest round-trip form of any double is at most 24 characters, so 32 are enough.
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), v);
    return QByteArray(text.data(), written.ptr - text.data());
}
QByteArray Encode(const QString& v)
{
    return Escape(v);
}
QByteArray Encode(QChar v)
{
    // Kept as its UTF-16 code unit in decimal, e.g. 'M' as 77.
    return QByteArray::number(v.unicode());
}
QByteArray Encode(const QDateTime& v)
{
    // An invalid date time is written as an empty field, and Decode reads an empty field back as
    // invalid.
    return v.isValid() ? v.toString(Qt::ISODateWithMs).toLatin1() : QByteArray();
}
template <class T>
requires std::is_integral_v<T> QByteArray Encode(T v)
{
    // Every integral type, bool included, widens to qlonglong and is written in decimal, so true
    // is written as 1.
    return QByteArray::number(qlonglong(v));
}

bool Decode(QByteArrayView s, double& v)
{
    const char* end = s.data() + s.size();
    const auto read = std::from_chars(s.data(), end, v);
    // The whole field must be one number: trailing text, an empty field, or a leading plus or
    // space (which from_chars rejects) fails.
    return read.ec == std::errc() && read.ptr == end && !s.isEmpty();
}
bool Decode(QByteArrayView s, QString& v)
{
    const std::optional<QString> text = Unescape(s);
    if (text)
        v = *text;
    return text.has_value();
}
bool Decode(QByteArrayView s, QChar& v)
{
    bool ok = false;
    const uint code = s.toByteArray().toUInt(&ok);
    // v is set even when the field fails; a code above 0xFFFF is cut to 16 bits here but the field
    // reads as false.
    v = QChar(char16_t(code));
    return ok && code <= 0xFFFF;
}
bool Decode(QByteArrayView s, QDateTime& v)
{
    v = s.isEmpty() ? QDateTime() : QDateTime::fromString(QString::fromLatin1(s), Qt::ISODateWithMs);
    return s.isEmpty() || v.isValid();
}
template <class T>
requires std::is_integral_v<T>
bool Decode(QByteArrayView s, T& v)
{
    bool ok = false;
    const qlonglong n = s.toByteArray().toLongLong(&ok);
    // The value is narrowed to T and fails when narrowing changed it: 300 into a quint8 becomes 44
    // and fails, and for a bool only 0 and 1 read.
    v = T(n);
    return ok && qlonglong(v) == n;
}

// One field of a record and how it goes to and from its text.
template <class C> struct Field
{
    // Plain function pointers, so the tables can be constexpr; the captureless lambdas in F
    // convert to them.
    QByteArray (*write)(const C&);
    bool (*read)(C&, QByteArrayView);
};

template <class> struct MemberOf;
template <class C, class T> struct MemberOf<T C::*>
{
    using Class = C;
};

// MemberOf recovers the owning class from the member pointer's type, and the two lambdas call the
// Encode and Decode overloads picked by the member's type.
template <auto Member> constexpr Field<typename MemberOf<decltype(Member)>::Class> F()
{
    using C = typename MemberOf<decltype(Member)>::Class;
    return {[](const C& c) { return Encode(c.*Member); },
            [](C& c, QByteArrayView s) { return Decode(s, c.*Member); }};
}

using H = TDadosHeader;
// Each table's order is the order of its fields on the line: adding, removing or moving an entry
// changes the format, and journals written before would no longer read.
constexpr std::array headerFields{F<&H::NumAmostras>(),
                                  F<&H::Avaliacao>(),
                                  F<&H::Data>(),
                                  F<&H::Avaliador>(),
                                  F<&H::Avaliado>(),
                                  F<&H::Grupo>(),
                                  F<&H::Idade>(),
                                  F<&H::Sexo>(),
                                  F<&H::Peso>(),
                                  F<&H::Altura>(),
                                  F<&H::Gordura>(),
                                  F<&H::Individuo>(),
                                  F<&H::Observacao>(),
                                  F<&H::CargaMaxAtingida>(),
                                  F<&H::CargaMaxAmostra>(),
                                  F<&H::CargaMaxTempoMin>(),
                                  F<&H::CargaMaxTempoSeg>(),
                                  F<&H::FCLimiar1>(),
                                  F<&H::FCLimiar1Amostra>(),
                                  F<&H::FCLimiar>(),
                                  F<&H::FCLimiarAmostra>(),
                                  F<&H::FCRepouso>(),
                                  F<&H::FCMaxPrevistaCiclo>(),
                                  F<&H::FCMaxPrevistaEsteira>(),
                                  F<&H::FCMaxAtingida>(),
                                  F<&H::FCMaxAmostra>(),
                                  F<&H::FatorFCReservaEsteira>(),
                                  F<&H::FatorFCReservaCiclo>(),
                                  F<&H::FatorFCReservaTeste>(),
                                  F<&H::FatorReservaLV1>(),
                                  F<&H::FatorReservaLV2>(),
                                  F<&H::AmostrasEstagio>(),
                                  F<&H::CargaAmostra>(),
                                  F<&H::MediaDifFC3m>(),
                                  F<&H::AmostrasAcrescidas>(),
                                  F<&H::TotalAmostrasProjetadas>(),
                                  F<&H::EstagiosAcrescidos>(),
                                  F<&H::CargaAcrescida>(),
                                  F<&H::CargaMaxProjetada>(),
                                  F<&H::CargaKgfmMaxProjetada>(),
                                  F<&H::InclinacaoAcrescida>(),
                                  F<&H::InclinacaoProjetada>(),
                                  F<&H::TempoAcrescidoSeg>(),
                                  F<&H::TempoTotalProjetadoMin>(),
                                  F<&H::TempoTotalProjetadoSeg>(),
                                  F<&H::VO2Maximo>()};

using S = EvaluationSetup;
// These follow the header fields in the same C record.
constexpr std::array setupFields{F<&S::avaliadoNome>(), F<&S::exportarAutoExcel>(), F<&S::planilhaModelo>()};

using P = TProtocolo;
constexpr std::array protocolFields{F<&P::Protocolo>(),   F<&P::Nome>(),        F<&P::TipoErgometro>(),
                                    F<&P::TipoEstagio>(), F<&P::NumEstagios>(), F<&P::UnidCarga>(),
                                    F<&P::DuracaoTotal>()};

using E = TEstagio;
// One group per stage, stages 1 to NumEstagios, after the protocol fields in the P record.
constexpr std::array stageFields{F<&E::Duracao>(),    F<&E::DuracaoFim>(),    F<&E::Carga>(),
                                 F<&E::CargaKgfm>(),  F<&E::CargaIncr>(),     F<&E::RPM>(),
                                 F<&E::Inclinacao>(), F<&E::InclinacaoIncr>()};

using A = TAmostra;
constexpr std::array sampleFields{F<&A::SeqAmostra>(),
                                  F<&A::Estagio>(),
                                  F<&A::Carga>(),
                                  F<&A::CargaKgfm>(),
                                  F<&A::Inclinacao>(),
                                  F<&A::DistanciaPerAmostra>(),
                                  F<&A::DistanciaPerEsteira>(),
                                  F<&A::Velocidade>(),
                                  F<&A::TempoKm>(),
                                  F<&A::VEBruto>(),
                                  F<&A::VE>(),
                                  F<&A::DifVE>(),
                                  F<&A::VEMed>(),
                                  F<&A::VE4>(),
                                  F<&A::DifVE4>(),
                                  F<&A::FC>(),
                                  F<&A::FCMed>(),
                                  F<&A::DifFC>(),
                                  F<&A::PFCMaxima>(),
                                  F<&A::VO2RelCarga>(),
                                  F<&A::PVO2FC>(),
                                  F<&A::pVO2CARGA>(),
                                  F<&A::VO2RelFC>(),
                                  F<&A::VO2Absoluto>(),
                                  F<&A::GastoEnergetico>(),
                                  F<&A::VO2MassaMagra>(),
                                  F<&A::VEVO2>(),
                                  F<&A::VE4VO2>(),
                                  F<&A::R>(),
                                  F<&A::MET>(),
                                  F<&A::PGlicogenio>(),
                                  F<&A::PGordura>(),
                                  F<&A::PFCReservaTeste>(),
                                  F<&A::PFCMaxIdade>(),
                                  F<&A::PFCReservaIdade>(),
                                  F<&A::PFCLimiar1>(),
                                  F<&A::PFCLimiar>(),
                                  F<&A::TempoTotal>()};

// The header values a sample moves, journalled with it.
constexpr std::array movedHeaderFields{F<&H::FCMaxAtingida>(), F<&H::FCMaxAmostra>()};

template <class C, std::size_t N>
void WriteFields(QByteArray& out, const C& c, const std::array<Field<C>, N>& fields)
{
    // Every field gets a leading tab, so the kind letter written before it stays first with no tab
    // ahead.
    for (const Field<C>& field : fields)
        out += Tab + field.write(c);
}

// Reads fields.size() fields from `at` on; false when one does not read.
template <class C, std::size_t N>
bool ReadFields(const QList<QByteArrayView>& parts, qsizetype& at, C& c,
                const std::array<Field<C>, N>& fields)
{
    // Checked up front so the loop never indexes past parts; at moves on with each field, so
    // several tables read back to back.
    if (parts.size() < at + qsizetype(N))
        return false;
    for (const Field<C>& field : fields)
        if (!field.read(c, parts[at++]))
            return false;
    return true;
}

// The payload of one complete line, nothing when its checksum is wrong.
std::optional<QByteArrayView> Payload(QByteArrayView line)
{
    // The shortest line is eight hex digits, a space and one payload byte.
    if (line.size() < 10 || line[8] != ' ')
        return std::nullopt;
    bool ok = false;
    // Base 16 accepts either case; the writer pads to eight lower-case digits.
    const quint32 crc = line.first(8).toByteArray().toUInt(&ok, 16);
    const QByteArrayView payload = line.sliced(9);
    if (!ok || crc != Crc32(payload))
        return std::nullopt;
    return payload;
}

QList<QByteArrayView> SplitFields(QByteArrayView payload)
{
    QList<QByteArrayView> parts;
    qsizetype from = 0;
    // Running to size inclusive closes the last field; adjacent tabs give empty fields, and even
    // an empty payload gives one part, so parts[0] always exists.
    for (qsizetype i = 0; i <= payload.size(); ++i) {
        if (i == payload.size() || payload[i] == Tab) {
            parts << payload.sliced(from, i - from);
            from = i + 1;
        }
    }
    return parts;
}

bool ReadHeader(const QList<QByteArrayView>& parts, TDados& dados, EvaluationSetup& setup)
{
    // Field 0 is the kind letter; the record must end exactly where the setup fields end.
    qsizetype at = 1;
    return parts[0] == "C" && ReadFields(parts, at, static_cast<TDadosHeader&>(dados), headerFields) &&
           ReadFields(parts, at, setup, setupFields) && at == parts.size();
}

bool ReadProtocol(const QList<QByteArrayView>& parts, TProtocolo& protocolo)
{
    qsizetype at = 1;
    if (parts[0] != "P" || !ReadFields(parts, at, protocolo, protocolFields))
        return false;
    // Checked before the stage loop, so Estagios is never indexed beyond MaxEstagios.
    if (protocolo.NumEstagios < 0 || protocolo.NumEstagios > MaxEstagios)
        return false;
    for (int e = 1; e <= protocolo.NumEstagios; ++e)
        if (!ReadFields(parts, at, protocolo.Estagios[e], stageFields))
            return false;
    return at == parts.size();
}

// A sample record for sample NumAmostras + 1; false (nothing changed) when it is not that.
bool ReadSample(const QList<QByteArrayView>& parts, TDados& dados)
{
    // Only the sample after the last one read is taken, so a duplicate, skipped or out-of-order
    // record ends the reading.
    const int k = dados.NumAmostras + 1;
    qint32 number = 0;
    if (k > MaxAmostras || parts.size() < 2 || !Decode(parts[1], number) || number != k)
        return false;
    TAmostra sample;
    // The sample and the moved values go into copies, so a record that fails halfway leaves dados
    // as it was.
    TDadosHeader moved = dados;
    qsizetype at = 2;
    if (!ReadFields(parts, at, sample, sampleFields) || !ReadFields(parts, at, moved, movedHeaderFields) ||
        at != parts.size())
        return false;
    dados.Amostras[k] = sample;
    dados.FCMaxAtingida = moved.FCMaxAtingida;
    dados.FCMaxAmostra = moved.FCMaxAmostra;
    dados.NumAmostras = k;
    return true;
}

} // namespace

QByteArray JournalRecord(const QByteArray& payload)
{
    // The checksum covers the payload only, as lower-case hex padded to eight digits: a CRC of
    // 0x1F is written as 0000001f.
    return QByteArray::number(Crc32(payload), 16).rightJustified(8, '0') + ' ' + payload + '\n';
}

QByteArray JournalStartRecords(const TDados& dados, const TProtocolo& protocolo, const EvaluationSetup& setup)
{
    QByteArray header = "C";
    WriteFields(header, static_cast<const TDadosHeader&>(dados), headerFields);
    WriteFields(header, setup, setupFields);
    QByteArray protocol = "P";
    WriteFields(protocol, protocolo, protocolFields);
    for (int e = 1; e <= protocolo.NumEstagios; ++e)
        WriteFields(protocol, protocolo.Estagios[e], stageFields);
    // The version line stands outside any record; ParseJournal matches it before reading any.
    return VersionLine + JournalRecord(header) + JournalRecord(protocol);
}

QByteArray JournalSampleRecord(const TDados& dados, int k)
{
    // The number right after the kind letter lets ReadSample check the sequence before reading the
    // rest.
    QByteArray sample = "A\t" + QByteArray::number(k);
    WriteFields(sample, dados.Amostras[k], sampleFields);
    // FCMaxAtingida and FCMaxAmostra go with each sample, as a sample may change them.
    WriteFields(sample, static_cast<const TDadosHeader&>(dados), movedHeaderFields);
    return JournalRecord(sample);
}

QByteArray JournalLogRecord(const QString& line)
{
    // Escaped, so a log line with tabs or line feeds stays one field on one line.
    return JournalRecord("L\t" + Escape(line));
}

JournalState ParseJournal(const QByteArray& bytes, TDados& dados, TProtocolo& protocolo,
                          JournalExtras& extras)
{
    // Cleared first, so on every outcome the outputs hold only what this journal gave.
    ClearDados(dados, ClearAll, -1, MaxAmostras);
    protocolo = TProtocolo();
    extras = JournalExtras();
    if (!bytes.startsWith(VersionLine))
        return JournalState::Unreadable;

    // Only lines that end in a line feed were written whole.
    QList<QByteArrayView> lines;
    qsizetype from = VersionLine.size();
    for (qsizetype end = bytes.indexOf('\n', from); end >= 0; end = bytes.indexOf('\n', from)) {
        lines << QByteArrayView(bytes).sliced(from, end - from);
        from = end + 1;
    }
    // Bytes after the last line feed are a record cut off while being written; it counts as one
    // dropped line.
    const int tornTail = from < bytes.size() ? 1 : 0;

    qsizetype i = 0;
    const auto fields = [&](qsizetype index) -> std::optional<QList<QByteArrayView>> {
        if (index >= lines.size())
            return std::nullopt;
        const std::optional<QByteArrayView> payload = Payload(lines[index]);
        if (!payload)
            return std::nullopt;
        return SplitFields(*payload);
    };
    const auto header = fields(i++);
    const auto protocol = fields(i++);
    // Without a whole header and protocol nothing can be rebuilt.
    if (!header || !protocol || !ReadHeader(*header, dados, extras.setup) ||
        !ReadProtocol(*protocol, protocolo))
        return JournalState::Unreadable;
    // The header's NumAmostras is not taken: samples are counted again from 0 as their records
    // read.
    dados.NumAmostras = 0;

    for (; i < lines.size(); ++i) {
        const auto parts = fields(i);
        // The first bad line ends the reading, and every line after it is dropped, even one that
        // would read.
        if (!parts)
            break;
        if ((*parts)[0] == "A") {
            if (!ReadSample(*parts, dados))
                break;
        } else if ((*parts)[0] == "L" && parts->size() == 2) {
            QString line;
            if (!Decode((*parts)[1], line))
                break;
            // Log lines are kept in file order, whatever samples lie between them.
            extras.heartRateLog << line;
        } else {
            break;
        }
    }
    // Every complete line from the one that stopped the reading on, plus a torn tail: with 12
    // complete lines and index 9 failing its checksum, 12 - 9 = 3 are dropped, 4 with a torn tail.
    extras.droppedLines = int(lines.size() - i) + tornTail;
    // Read even when lines were dropped; droppedLines tells the caller how many.
    return JournalState::Read;
}

JournalState ReadJournal(const QString& file, TDados& dados, TProtocolo& protocolo, JournalExtras& extras)
{
    QFile in(file);
    // Missing only when no file exists; a file that exists but cannot be opened parses as empty
    // bytes and so comes back Unreadable.
    if (!in.exists())
        return JournalState::Missing;
    return ParseJournal(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray(), dados, protocolo, extras);
}
