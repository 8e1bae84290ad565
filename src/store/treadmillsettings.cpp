/*
 * Reads and writes the treadmill keys of the configuration file. Reading goes through
 * StrictReader: an absent key leaves its setting at the default, a present key is parsed with the
 * given parser, and the first text that fails is kept as the problem. Once every key parses,
 * TreadmillSettingsProblem(s) judges the values as a whole. Writing stores each key in turn and
 * stops at the first failed write.
 */
#include "store/treadmillsettings.h"

#include "core/format.h"
#include "store/inifile.h"

#include <optional>

namespace {

const QString Section = QStringLiteral("Esteira");

// Every key of the section, named once.
const QString Serial = QStringLiteral("Serial");
const QString DivisoesKmh = QStringLiteral("DivisoesKmh");
const QString FonteInclinacao = QStringLiteral("FonteInclinacao");
const QString MultiplicadorInclinacao = QStringLiteral("MultiplicadorInclinacao");
const QString ZeroInclinacao = QStringLiteral("ZeroInclinacao");
const QString MultiplicadorVelocidade = QStringLiteral("MultiplicadorVelocidade");
const QString VelocidadeMotorInclinacao = QStringLiteral("VelocidadeMotorInclinacao");
const QString PausaInclinacao = QStringLiteral("PausaInclinacao");
const QString VelocidadeMaxima = QStringLiteral("VelocidadeMaxima");
const QString InclinacaoMaxima = QStringLiteral("InclinacaoMaxima");
const QString VelocidadeRecuperacao = QStringLiteral("VelocidadeRecuperacao");
const QString InclinacaoRecuperacao = QStringLiteral("InclinacaoRecuperacao");

// The two texts of FonteInclinacao.
const QString SourceS2 = QStringLiteral("S2");
const QString SourcePotentiometer = QStringLiteral("Potenciometro");

// The match is exact and case-sensitive, so " S2" or "potenciometro" becomes a problem, not a
// default.
std::optional<InclineSource> ParseSource(const QString& text)
{
    if (text == SourceS2)
        return InclineSource::S2;
    if (text == SourcePotentiometer)
        return InclineSource::Potentiometer;
    return std::nullopt;
}

// An absent key: nullopt. "\x01" cannot be typed in a settings file line, so it marks absence.
const QString Absent = QStringLiteral("\x01");

QString NotValid(const QString& key, const QString& text)
{
    return QStringLiteral("Esteira: o valor \"%1\" de %2 em aerion.conf não é válido.").arg(text, key);
}

// Keeps only the first problem. Later keys are still read and set, but their errors are not
// reported.
class StrictReader
{
public:
    explicit StrictReader(const QString& path) : m_file(path) {}

    // The key's value when it is there: read strictly by parse, or a problem.
    template <typename T, typename Parse> void read(const QString& key, T& value, Parse parse)
    {
        // Passing the sentinel as the default tells an absent key apart from one that is present
        // but empty. An empty text goes to parse like any other.
        const QString text = m_file.readString(Section, key, Absent);
        if (text == Absent)
            return;
        // T comes from the field, so parse must return std::optional of that type. On failure the
        // field keeps its default.
        if (const std::optional<T> read = parse(text))
            value = *read;
        else if (m_problem.isEmpty())
            m_problem = NotValid(key, text);
    }
    QString text(const QString& key) const { return m_file.readString(Section, key); }
    const QString& problem() const { return m_problem; }

private:
    IniFile m_file;
    QString m_problem;
};

} // namespace

TreadmillSettingsRead ReadTreadmillSettings(const QString& configFile)
{
    TreadmillSettingsRead read;
    TreadmillSettings& s = read.settings;
    StrictReader reader(configFile);
    // The port is taken as trimmed text with no parsing, so it never produces a problem.
    s.serial = reader.text(Serial).trimmed();
    reader.read(DivisoesKmh, s.divisoesKmh, ParseNumber);
    reader.read(FonteInclinacao, s.fonteInclinacao, ParseSource);
    reader.read(MultiplicadorInclinacao, s.multiplicadorInclinacao, ParseNumber);
    reader.read(ZeroInclinacao, s.zeroInclinacao, ParseNumber);
    reader.read(MultiplicadorVelocidade, s.multiplicadorVelocidade, ParseNumber);
    reader.read(VelocidadeMotorInclinacao, s.velocidadeMotorInclinacao, ParseInteger);
    reader.read(PausaInclinacao, s.pausaInclinacao, ParseNumber);
    reader.read(VelocidadeMaxima, s.velocidadeMaxima, ParseNumber);
    reader.read(InclinacaoMaxima, s.inclinacaoMaxima, ParseNumber);
    reader.read(VelocidadeRecuperacao, s.velocidadeRecuperacao, ParseNumber);
    reader.read(InclinacaoRecuperacao, s.inclinacaoRecuperacao, ParseNumber);
    // The range checks run only when every key parsed; a parse problem is reported instead of
    // them.
    read.problem = reader.problem().isEmpty() ? TreadmillSettingsProblem(s) : reader.problem();
    return read;
}

bool WriteTreadmillSettings(const QString& configFile, const TreadmillSettings& s)
{
    IniFile file(configFile);
    const auto number = [&file](const QString& key, double value) {
        return file.writeString(Section, key, FloatToStr(value));
    };
    // The && chain stops at the first write that fails, so the keys after it are not written. Any
    // source other than S2 is written as the potentiometer text.
    return file.writeString(Section, Serial, s.serial) && number(DivisoesKmh, s.divisoesKmh) &&
           file.writeString(Section, FonteInclinacao,
                            s.fonteInclinacao == InclineSource::S2 ? SourceS2 : SourcePotentiometer) &&
           number(MultiplicadorInclinacao, s.multiplicadorInclinacao) &&
           number(ZeroInclinacao, s.zeroInclinacao) &&
           number(MultiplicadorVelocidade, s.multiplicadorVelocidade) &&
           file.writeInteger(Section, VelocidadeMotorInclinacao, s.velocidadeMotorInclinacao) &&
           number(PausaInclinacao, s.pausaInclinacao) && number(VelocidadeMaxima, s.velocidadeMaxima) &&
           number(InclinacaoMaxima, s.inclinacaoMaxima) &&
           number(VelocidadeRecuperacao, s.velocidadeRecuperacao) &&
           number(InclinacaoRecuperacao, s.inclinacaoRecuperacao);
}
