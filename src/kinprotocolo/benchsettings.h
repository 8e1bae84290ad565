#pragma once

#include <QString>

// The bench window's settings file "kinprotocolo.ini": section "Parametros".
// Numbers the window keeps as text travel as the controls show them (decimal comma).
namespace bench {

inline constexpr char BenchSettingsFileName[] = "kinprotocolo.ini";

// Every value with its default; the texts are the controls' texts.
struct BenchSettings
{
    // "Modo", "Confirmacao", "Rele", "TempoRele"
    bool modoAutomatico = true;
    bool enviarConfirmacao = true;
    bool releAcionado = false;
    bool releConfig = false;
    QString tempoRele = QStringLiteral("0");
    // "Divisoes", "V", "Hz", "Kmh"
    QString divisoes = QStringLiteral("4000");
    QString vMult = QStringLiteral("400");
    QString lbV = QStringLiteral("V");
    QString v = QStringLiteral("10,00000");
    QString hzMult = QStringLiteral("20");
    QString lbHz = QStringLiteral("Hz");
    QString hz = QStringLiteral("200,00000");
    QString kmhMult = QStringLiteral("100");
    QString lbKmh = QStringLiteral("Km/h");
    QString kmh = QStringLiteral("40,00000");
    // "Inclinacao"; the two targets are read but never written.
    double incliIntervalo = 0;
    bool incliSobe = false;
    QString incliSobeAlvo = QStringLiteral("0");
    bool incliDesce = false;
    QString incliDesceAlvo = QStringLiteral("0");
    bool incliDesliga = true;
    bool incliS2 = true;
    int incliVelMotor = 100;
    // "Monitor", "Trafego", "TrafegoS3"
    QString lbS1Desc = QStringLiteral("Vel. Motor");
    QString lbS2Desc = QStringLiteral("Pos. Inclinação");
    QString s1Mult = QStringLiteral("1");
    QString s2Mult = QStringLiteral("1");
    QString potMult = QStringLiteral("1");
    bool exibirTrafego = false;
    bool exibirTrafegoS3 = false;

    bool operator==(const BenchSettings&) const = default;
};

// The groups of keys the file is read and written by.
enum class SettingsGroup {
    All,
    Modo,
    Confirmacao,
    Rele,
    TempoRele,
    Divisoes,
    V,
    Hz,
    Kmh,
    Inclinacao,
    Monitor,
    Trafego,
    TrafegoS3,
};

inline constexpr char DefaultSerialPort[] = "COM1";

class BenchSettingsFile
{
public:
    explicit BenchSettingsFile(QString path) : m_path(std::move(path)) {}

    // "kinprotocolo.ini" in programFolder when it exists there (a portable copy keeps its settings
    // beside it), else in userFolder.
    static QString choosePath(const QString& programFolder, const QString& userFolder);
    // The rule for this program and the user's configuration folder ("KinProtocolo/" in the
    // system's per-user configuration location; an installed program's folder takes no files).
    // The user's folder is created when it is the one chosen.
    static QString ofThisProgram();

    const QString& path() const { return m_path; }

    // Reads the keys of group into settings; missing keys give the defaults.
    void load(BenchSettings& settings, SettingsGroup group = SettingsGroup::All) const;
    // Writes the keys of group. False when the file could not be written.
    bool save(const BenchSettings& settings, SettingsGroup group = SettingsGroup::All) const;

    // The port, kept alone ("Serial") whenever its choice changes.
    QString serialPort() const;
    bool saveSerialPort(const QString& name) const;

private:
    QString m_path;
};

// The number of a text the window keeps, or fallback when the text is not a number.
double NumberOr(const QString& text, double fallback);
// The divisions of the "Divisoes" text: a whole number from 0 to 4000, else 4000.
int DivisionsOr4000(const QString& text);

} // namespace bench
