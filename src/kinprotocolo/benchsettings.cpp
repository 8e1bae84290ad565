/*
 * Reads and writes the bench window's settings through one table that ties each INI key name to a
 * group and to a pointer to a BenchSettings member. load and save walk that table in order and
 * skip keys outside the requested group. For each key they std::visit the member pointer into a
 * Reader or Writer, whose overload for the member's type picks the matching IniFile call. The
 * serial port is kept apart under its own key. Two helpers turn the window's stored texts into
 * numbers.
 */
#include "kinprotocolo/benchsettings.h"

#include "board/speedsetpoint.h"
#include "core/format.h"
#include "store/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <variant>

namespace bench {
namespace {

// Every key, "Serial" included, lives in this one section.
const QString Section = QStringLiteral("Parametros");

using Member = std::variant<bool BenchSettings::*, QString BenchSettings::*, double BenchSettings::*,
                            int BenchSettings::*>;

// One row of the table: the group it is filtered by, the key name as Latin-1 text, and the member
// it fills. written false marks a key that load reads but save skips; the two incline targets are
// the only such keys.
struct Key
{
    SettingsGroup group;
    const char* name;
    Member member;
    bool written = true;
};

// In the order the file is read and written.
const Key Keys[] = {
    {SettingsGroup::Modo, "ModoAutomatico", &BenchSettings::modoAutomatico},
    {SettingsGroup::Confirmacao, "EnviarConfirmacao", &BenchSettings::enviarConfirmacao},
    {SettingsGroup::Rele, "ReleAcionado", &BenchSettings::releAcionado},
    {SettingsGroup::Rele, "ReleConfig", &BenchSettings::releConfig},
    {SettingsGroup::TempoRele, "TempoRele", &BenchSettings::tempoRele},
    {SettingsGroup::Divisoes, "cpDivisoes", &BenchSettings::divisoes},
    {SettingsGroup::V, "cpVMult", &BenchSettings::vMult},
    {SettingsGroup::V, "lbV", &BenchSettings::lbV},
    {SettingsGroup::V, "cpV", &BenchSettings::v},
    {SettingsGroup::Hz, "cpHzMult", &BenchSettings::hzMult},
    {SettingsGroup::Hz, "lbHz", &BenchSettings::lbHz},
    {SettingsGroup::Hz, "cpHz", &BenchSettings::hz},
    {SettingsGroup::Kmh, "cpKmhMult", &BenchSettings::kmhMult},
    {SettingsGroup::Kmh, "lbKmh", &BenchSettings::lbKmh},
    {SettingsGroup::Kmh, "cpKmh", &BenchSettings::kmh},
    {SettingsGroup::Inclinacao, "cpIncliIntervalo", &BenchSettings::incliIntervalo},
    {SettingsGroup::Inclinacao, "rbIncliSobe", &BenchSettings::incliSobe},
    {SettingsGroup::Inclinacao, "cpIncliSobe", &BenchSettings::incliSobeAlvo, false},
    {SettingsGroup::Inclinacao, "rbIncliDesce", &BenchSettings::incliDesce},
    {SettingsGroup::Inclinacao, "cpIncliDesce", &BenchSettings::incliDesceAlvo, false},
    {SettingsGroup::Inclinacao, "rbIncliDesliga", &BenchSettings::incliDesliga},
    {SettingsGroup::Inclinacao, "rbIncliS2", &BenchSettings::incliS2},
    {SettingsGroup::Inclinacao, "cpIncliVelMotor", &BenchSettings::incliVelMotor},
    {SettingsGroup::Monitor, "lbS1Desc", &BenchSettings::lbS1Desc},
    {SettingsGroup::Monitor, "lbS2Desc", &BenchSettings::lbS2Desc},
    {SettingsGroup::Monitor, "cpS1_b", &BenchSettings::s1Mult},
    {SettingsGroup::Monitor, "cpS2_b", &BenchSettings::s2Mult},
    {SettingsGroup::Monitor, "cpPotenciometro_b", &BenchSettings::potMult},
    {SettingsGroup::Trafego, "cpExibirTrafego", &BenchSettings::exibirTrafego},
    {SettingsGroup::TrafegoS3, "cpExibirTrafegoS3", &BenchSettings::exibirTrafegoS3},
};

// All matches every key; any other group matches only the keys tagged with it.
bool InGroup(const Key& key, SettingsGroup group)
{
    return group == SettingsGroup::All || key.group == group;
}

// Visitor for load. The type of the member pointer selects the overload, and so the IniFile read
// used, and the same member of defaults is the fallback when the key is absent.
struct Reader
{
    const IniFile& file;
    const QString name;
    BenchSettings& settings;
    // Built fresh for each key, so a missing key gives the declared default rather than whatever
    // settings already held.
    const BenchSettings defaults;

    void operator()(bool BenchSettings::*m) const { settings.*m = file.readBool(Section, name, defaults.*m); }
    void operator()(QString BenchSettings::*m) const
    {
        settings.*m = file.readString(Section, name, defaults.*m);
    }
    void operator()(double BenchSettings::*m) const
    {
        settings.*m = file.readFloat(Section, name, defaults.*m);
    }
    void operator()(int BenchSettings::*m) const
    {
        settings.*m = file.readInteger(Section, name, defaults.*m);
    }
};

// Visitor for save; each overload returns whether its IniFile write succeeded.
struct Writer
{
    IniFile& file;
    const QString name;
    const BenchSettings& settings;

    bool operator()(bool BenchSettings::*m) const { return file.writeBool(Section, name, settings.*m); }
    bool operator()(QString BenchSettings::*m) const { return file.writeString(Section, name, settings.*m); }
    bool operator()(double BenchSettings::*m) const { return file.writeFloat(Section, name, settings.*m); }
    bool operator()(int BenchSettings::*m) const { return file.writeInteger(Section, name, settings.*m); }
};

} // namespace

// Example: with an existing "C:/App/kinprotocolo.ini", that path is returned; otherwise the same
// name under userFolder is returned, whether or not that file exists yet.
QString BenchSettingsFile::choosePath(const QString& programFolder, const QString& userFolder)
{
    const QString name = QString::fromLatin1(BenchSettingsFileName);
    const QString beside = QDir(programFolder).filePath(name);
    return QFileInfo(beside).isFile() ? beside : QDir(userFolder).filePath(name);
}

QString BenchSettingsFile::ofThisProgram()
{
    const QString path = choosePath(QCoreApplication::applicationDirPath(),
                                    QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                        QStringLiteral("/KinProtocolo"));
    // A folder that cannot be made shows when the settings are saved.
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

void BenchSettingsFile::load(BenchSettings& settings, SettingsGroup group) const
{
    // One IniFile is opened for the whole pass and shared by every key's Reader.
    const IniFile file(m_path);
    for (const Key& key : Keys) {
        if (InGroup(key, group))
            std::visit(Reader{file, QString::fromLatin1(key.name), settings, BenchSettings()}, key.member);
    }
}

bool BenchSettingsFile::save(const BenchSettings& settings, SettingsGroup group) const
{
    IniFile file(m_path);
    bool ok = true;
    for (const Key& key : Keys) {
        // Each write is tried even after an earlier one failed, and once ok is false it stays
        // false.
        if (key.written && InGroup(key, group))
            ok = std::visit(Writer{file, QString::fromLatin1(key.name), settings}, key.member) && ok;
    }
    return ok;
}

QString BenchSettingsFile::serialPort() const
{
    // A missing "Serial" key gives DefaultSerialPort.
    return IniFile(m_path).readString(Section, QStringLiteral("Serial"),
                                      QString::fromLatin1(DefaultSerialPort));
}

// Written by itself, apart from save and its groups.
bool BenchSettingsFile::saveSerialPort(const QString& name) const
{
    return IniFile(m_path).writeString(Section, QStringLiteral("Serial"), name);
}

// The fallback is used whenever ParseNumber yields no value.
double NumberOr(const QString& text, double fallback)
{
    return ParseNumber(text).value_or(fallback);
}

int DivisionsOr4000(const QString& text)
{
    const auto number = ParseInteger(text);
    // Example: "2500" stays 2500, while "-1", "abc" or a number above MaxDivisions all give
    // MaxDivisions.
    return number && *number >= 0 && *number <= MaxDivisions ? *number : MaxDivisions;
}

} // namespace bench
