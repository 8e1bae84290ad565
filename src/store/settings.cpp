/*
 * Reads and writes each value of the station's configuration file through IniFile, all in the one
 * section "Parametros". Each key's name and default are named once in a constant of one of three
 * small structs, and the struct type picks the matching read and write overload for text, integer
 * or flag. Nothing is cached: every getter reads the file and every setter writes it, returning
 * IniFile's result. The export-field flags use keys built from a number, and observations are
 * escaped so that a single value can hold several lines.
 */
#include "store/settings.h"

#include "core/format.h"
#include "store/paths.h"

#include <utility>

namespace {

// Every key below, including the numbered export fields, lives in this one section.
const QString Section = QStringLiteral("Parametros");

// Every key of the file with its default, named once.
struct TextKey
{
    const char* name;
    const char* fallback;
};
struct IntKey
{
    const char* name;
    int fallback;
};
struct FlagKey
{
    const char* name;
    bool fallback;
};

constexpr TextKey Versao{"Versão", ""};
constexpr TextKey Serial{"Serial", "COM1"};
constexpr IntKey HardwareLimiar{"HardwareLimiar", 3};
constexpr FlagKey AquisicaoFC{"AquisicaoFC", true};
constexpr FlagKey AquisicaoFCMed{"AquisicaoFCMed", false};
constexpr FlagKey LogFCFCMed{"LogFCFCMed", false};
constexpr FlagKey ExibirFC30s{"ExibirFC30s", false};
// The period is kept as text; tempoAmostragem() parses it and falls back when the value is
// unusable.
constexpr TextKey TempoAmostragem{"TempoAmostragem", "10"};
constexpr IntKey TempoRegressivo{"TempoRegressivo", 0};
// Kept as text, so icText() returns exactly what is stored while ic() parses it.
constexpr TextKey IC{"IC", "0,027000"};
constexpr IntKey BackupCont{"BackupCont", 0};
constexpr FlagKey GraficoVE{"GraficoVE", true};
constexpr FlagKey GraficoVEMed{"GraficoVEMed", true};
constexpr FlagKey GraficoVE4{"GraficoVE4", false};
constexpr FlagKey GraficoFC{"GraficoFC", true};
constexpr FlagKey GraficoVO2{"GraficoVO2", false};
// Keys are this prefix plus a field number. "EC_OP" shares the prefix but can never equal a
// numbered key.
constexpr const char* ExportFieldPrefix = "EC_";
constexpr bool ExportFieldDefault = false;
// The export option is a separate integer key, not one of the numbered field flags.
constexpr IntKey EcOp{"EC_OP", 1};
constexpr FlagKey ManterDados{"ManterDados", false};
constexpr TextKey Avaliador{"Avaliador", ""};
constexpr TextKey Avaliado{"Avaliado", ""};
constexpr TextKey Grupo{"Grupo", ""};
constexpr TextKey FCRepouso{"FCRepouso", ""};
constexpr TextKey Peso{"Peso", ""};
constexpr TextKey Gordura{"Gordura", ""};
constexpr IntKey Protocolo{"Protocolo", 1};
constexpr TextKey Individuo{"Individuo", ""};
constexpr TextKey Obs{"Obs", ""};
constexpr FlagKey ExportarAutoExcel{"ExportarAutoExcel", false};
constexpr IntKey PlanilhaModelo{"PlanilhaModelo", 0};

// The names are converted from UTF-8 because some of them, such as "Versão", are not ASCII.
QString read(const IniFile& file, TextKey key)
{
    return file.readString(Section, QString::fromUtf8(key.name), QString::fromUtf8(key.fallback));
}
int read(const IniFile& file, IntKey key)
{
    return file.readInteger(Section, QString::fromUtf8(key.name), key.fallback);
}
bool read(const IniFile& file, FlagKey key)
{
    return file.readBool(Section, QString::fromUtf8(key.name), key.fallback);
}
bool write(IniFile& file, TextKey key, const QString& value)
{
    return file.writeString(Section, QString::fromUtf8(key.name), value);
}
bool write(IniFile& file, IntKey key, int value)
{
    return file.writeInteger(Section, QString::fromUtf8(key.name), value);
}
bool write(IniFile& file, FlagKey key, bool value)
{
    return file.writeBool(Section, QString::fromUtf8(key.name), value);
}

// For example, field 3 gives the key "EC_3".
QString exportFieldKey(int field)
{
    return QString::fromLatin1(ExportFieldPrefix) + QString::number(field);
}

// Observations are typed on several lines; a value holds one. Line breaks become "\n" and a
// backslash "\\"; a backslash before any other character reads as itself.
QString escapeLines(const QString& text)
{
    // For example, the text a, CR LF, b, backslash, c is stored as a\nb\\c. A lone CR and a lone
    // LF each also become \n.
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            escaped += QStringLiteral("\\\\");
        } else if (c == u'\r' || c == u'\n') {
            // A CR LF pair is consumed as one break, so it yields a single \n rather than two.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            escaped += QStringLiteral("\\n");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// \n always reads back as LF alone, so text typed with CR LF returns with LF breaks. A backslash
// before any other character, or at the end, is kept.
QString unescapeLines(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // At the end of the text, next is a null QChar, so neither escape matches and the last
        // character is copied as is.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (text[i] == u'\\' && next == u'n') {
            plain += u'\n';
            ++i;
        } else if (text[i] == u'\\' && next == u'\\') {
            plain += u'\\';
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

} // namespace

// Each instance is bound to one file path; reads and writes go straight to that file.
StationSettings::StationSettings(QString path) : file_(std::move(path)) {}

StationSettings StationSettings::current()
{
    // Paths() installs fromSystem() when nothing was installed first, so calling this before
    // InstallStationPaths binds the system configuration file.
    return StationSettings(Paths().configFile);
}

QString StationSettings::versao() const
{
    return read(file_, Versao);
}
bool StationSettings::setVersao(const QString& version)
{
    return write(file_, Versao, version);
}

QString StationSettings::serial() const
{
    return read(file_, Serial);
}
bool StationSettings::setSerial(const QString& port)
{
    return write(file_, Serial, port);
}
int StationSettings::hardwareLimiar() const
{
    return read(file_, HardwareLimiar);
}
bool StationSettings::setHardwareLimiar(int kind)
{
    return write(file_, HardwareLimiar, kind);
}

bool StationSettings::aquisicaoFC() const
{
    return read(file_, AquisicaoFC);
}
bool StationSettings::setAquisicaoFC(bool automatic)
{
    return write(file_, AquisicaoFC, automatic);
}
bool StationSettings::aquisicaoFCMed() const
{
    return read(file_, AquisicaoFCMed);
}
bool StationSettings::setAquisicaoFCMed(bool show)
{
    return write(file_, AquisicaoFCMed, show);
}
bool StationSettings::logFCFCMed() const
{
    return read(file_, LogFCFCMed);
}
bool StationSettings::setLogFCFCMed(bool enabled)
{
    return write(file_, LogFCFCMed, enabled);
}
bool StationSettings::exibirFC30s() const
{
    return read(file_, ExibirFC30s);
}
bool StationSettings::setExibirFC30s(bool show)
{
    return write(file_, ExibirFC30s, show);
}

QString StationSettings::tempoAmostragemText() const
{
    return read(file_, TempoAmostragem);
}
int StationSettings::tempoAmostragem() const
{
    // A period of zero or less seconds would never close a sample.
    const auto seconds = ParseInteger(tempoAmostragemText());
    // For example, "0", "-5" or "abc" give 10, the parsed fallback. Dereferencing that parse
    // relies on ParseInteger accepting the fallback text.
    return seconds && *seconds > 0 ? *seconds : *ParseInteger(QString::fromUtf8(TempoAmostragem.fallback));
}
bool StationSettings::setTempoAmostragem(const QString& listText)
{
    // The text is written as given, without checking; only tempoAmostragem() rejects a bad period.
    return write(file_, TempoAmostragem, listText);
}
int StationSettings::tempoRegressivo() const
{
    return read(file_, TempoRegressivo);
}
bool StationSettings::setTempoRegressivo(int seconds)
{
    return write(file_, TempoRegressivo, seconds);
}
QString StationSettings::icText() const
{
    return read(file_, IC);
}
double StationSettings::ic() const
{
    // Text that ParseNumber rejects yields the parsed fallback; this relies on ParseNumber
    // accepting the fallback text.
    return ParseNumber(icText()).value_or(*ParseNumber(QString::fromUtf8(IC.fallback)));
}
bool StationSettings::setIC(const QString& text)
{
    return write(file_, IC, text);
}

int StationSettings::backupCont() const
{
    return read(file_, BackupCont);
}
bool StationSettings::setBackupCont(int count)
{
    return write(file_, BackupCont, count);
}

bool StationSettings::graficoVE() const
{
    return read(file_, GraficoVE);
}
bool StationSettings::setGraficoVE(bool draw)
{
    return write(file_, GraficoVE, draw);
}
bool StationSettings::graficoVEMed() const
{
    return read(file_, GraficoVEMed);
}
bool StationSettings::setGraficoVEMed(bool draw)
{
    return write(file_, GraficoVEMed, draw);
}
bool StationSettings::graficoVE4() const
{
    return read(file_, GraficoVE4);
}
bool StationSettings::setGraficoVE4(bool draw)
{
    return write(file_, GraficoVE4, draw);
}
bool StationSettings::graficoFC() const
{
    return read(file_, GraficoFC);
}
bool StationSettings::setGraficoFC(bool draw)
{
    return write(file_, GraficoFC, draw);
}
bool StationSettings::graficoVO2() const
{
    return read(file_, GraficoVO2);
}
bool StationSettings::setGraficoVO2(bool draw)
{
    return write(file_, GraficoVO2, draw);
}

bool StationSettings::exportField(int field) const
{
    // The key is built at run time from the field number, so the IniFile call is made directly,
    // with false as the default for every field.
    return file_.readBool(Section, exportFieldKey(field), ExportFieldDefault);
}
bool StationSettings::setExportField(int field, bool chosen)
{
    return file_.writeBool(Section, exportFieldKey(field), chosen);
}
int StationSettings::ecOp() const
{
    return read(file_, EcOp);
}
bool StationSettings::setEcOp(int option)
{
    return write(file_, EcOp, option);
}

bool StationSettings::manterDados() const
{
    return read(file_, ManterDados);
}
bool StationSettings::setManterDados(bool keep)
{
    return write(file_, ManterDados, keep);
}
QString StationSettings::avaliador() const
{
    return read(file_, Avaliador);
}
bool StationSettings::setAvaliador(const QString& name)
{
    return write(file_, Avaliador, name);
}
QString StationSettings::avaliado() const
{
    return read(file_, Avaliado);
}
bool StationSettings::setAvaliado(const QString& number)
{
    return write(file_, Avaliado, number);
}
QString StationSettings::grupo() const
{
    return read(file_, Grupo);
}
bool StationSettings::setGrupo(const QString& number)
{
    return write(file_, Grupo, number);
}
QString StationSettings::fcRepouso() const
{
    return read(file_, FCRepouso);
}
bool StationSettings::setFCRepouso(const QString& text)
{
    return write(file_, FCRepouso, text);
}
QString StationSettings::peso() const
{
    return read(file_, Peso);
}
bool StationSettings::setPeso(const QString& text)
{
    return write(file_, Peso, text);
}
QString StationSettings::gordura() const
{
    return read(file_, Gordura);
}
bool StationSettings::setGordura(const QString& text)
{
    return write(file_, Gordura, text);
}
// Without a stored value, protocol number 1 is returned.
int StationSettings::protocolo() const
{
    return read(file_, Protocolo);
}
bool StationSettings::setProtocolo(int number)
{
    return write(file_, Protocolo, number);
}
QString StationSettings::individuo() const
{
    return read(file_, Individuo);
}
bool StationSettings::setIndividuo(const QString& text)
{
    return write(file_, Individuo, text);
}
QString StationSettings::obs() const
{
    // Reverses the escaping done by setObs, so a stored observation comes back with its line
    // breaks.
    return unescapeLines(read(file_, Obs));
}
bool StationSettings::setObs(const QString& text)
{
    // The multi-line text is escaped before writing, so the stored value stays on one line of the
    // file.
    return write(file_, Obs, escapeLines(text));
}
bool StationSettings::exportarAutoExcel() const
{
    return read(file_, ExportarAutoExcel);
}
bool StationSettings::setExportarAutoExcel(bool exportAfterTest)
{
    return write(file_, ExportarAutoExcel, exportAfterTest);
}
int StationSettings::planilhaModelo() const
{
    return read(file_, PlanilhaModelo);
}
bool StationSettings::setPlanilhaModelo(int position)
{
    return write(file_, PlanilhaModelo, position);
}
