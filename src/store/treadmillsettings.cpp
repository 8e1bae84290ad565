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

// An absent key: nullopt. "\x01" cannot be typed in a settings file line, so it marks absence.
const QString Absent = QStringLiteral("\x01");

QString NotANumber(const QString& key, const QString& text)
{
    return QStringLiteral("Esteira: o valor \"%1\" de %2 em aerion.conf não é válido.").arg(text, key);
}

class StrictReader
{
public:
    explicit StrictReader(const QString& path) : m_file(path) {}

    void number(const QString& key, double& value)
    {
        const QString text = m_file.readString(Section, key, Absent);
        if (text == Absent)
            return;
        if (const std::optional<double> read = ParseNumber(text))
            value = *read;
        else
            fail(key, text);
    }
    void integer(const QString& key, int& value)
    {
        const QString text = m_file.readString(Section, key, Absent);
        if (text == Absent)
            return;
        if (const std::optional<int> read = ParseInteger(text))
            value = *read;
        else
            fail(key, text);
    }
    void source(const QString& key, InclineSource& value)
    {
        const QString text = m_file.readString(Section, key, Absent);
        if (text == Absent)
            return;
        if (text == SourceS2)
            value = InclineSource::S2;
        else if (text == SourcePotentiometer)
            value = InclineSource::Potentiometer;
        else
            fail(key, text);
    }
    QString text(const QString& key) const { return m_file.readString(Section, key); }
    const QString& problem() const { return m_problem; }

private:
    void fail(const QString& key, const QString& text)
    {
        if (m_problem.isEmpty())
            m_problem = NotANumber(key, text);
    }

    IniFile m_file;
    QString m_problem;
};

} // namespace

TreadmillSettingsRead ReadTreadmillSettings(const QString& configFile)
{
    TreadmillSettingsRead read;
    TreadmillSettings& s = read.settings;
    StrictReader reader(configFile);
    s.serial = reader.text(Serial).trimmed();
    reader.number(DivisoesKmh, s.divisoesKmh);
    reader.source(FonteInclinacao, s.fonteInclinacao);
    reader.number(MultiplicadorInclinacao, s.multiplicadorInclinacao);
    reader.number(ZeroInclinacao, s.zeroInclinacao);
    reader.number(MultiplicadorVelocidade, s.multiplicadorVelocidade);
    reader.integer(VelocidadeMotorInclinacao, s.velocidadeMotorInclinacao);
    reader.number(PausaInclinacao, s.pausaInclinacao);
    reader.number(VelocidadeMaxima, s.velocidadeMaxima);
    reader.number(InclinacaoMaxima, s.inclinacaoMaxima);
    reader.number(VelocidadeRecuperacao, s.velocidadeRecuperacao);
    reader.number(InclinacaoRecuperacao, s.inclinacaoRecuperacao);
    read.problem = reader.problem().isEmpty() ? TreadmillSettingsProblem(s) : reader.problem();
    return read;
}

bool WriteTreadmillSettings(const QString& configFile, const TreadmillSettings& s)
{
    IniFile file(configFile);
    const auto number = [&file](const QString& key, double value) {
        return file.writeString(Section, key, FloatToStr(value));
    };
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
