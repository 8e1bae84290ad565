/*
 * Lays out the files and folders the station uses and keeps one set of them for the whole process.
 * derive puts settings, database, logos and scratch files under the application-data base, and
 * backups, exports and logs under the documents base, both inside the same subfolder. fromSystem
 * takes the bases from the system, and underRoot from one root folder. Paths installs the system
 * set on its first call unless InstallStationPaths was called before.
 */
#include "store/paths.h"

#include "core/systemfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

// Starts and ends with a slash, so bases are given without a trailing one and file names are
// appended directly.
const QString MakerFolder = QStringLiteral("/Norvale/Aerion70/");

std::optional<StationPaths>& installed()
{
    static std::optional<StationPaths> paths;
    return paths;
}

} // namespace

StationPaths StationPaths::derive(const QString& appDataBase, const QString& documentsBase,
                                  const QString& templatesFolder)
{
    StationPaths p;
    p.configFolder = appDataBase + MakerFolder;
    p.configFile = p.configFolder + QStringLiteral("aerion.conf");
    p.databaseFile = p.configFolder + QStringLiteral("aerion.db");
    p.databaseVersionFile = p.configFolder + QStringLiteral("BDVersao.dat");
    p.logoFile = p.configFolder + QStringLiteral("RelLogotipo.bmp");
    p.makerLogoFile = p.configFolder + QStringLiteral("RelLogotipoNorvale.jpg");
    p.tempFolder = p.configFolder + QStringLiteral("Temp/");
    p.documentsFolder = documentsBase + MakerFolder;
    p.backupsFolder = p.documentsFolder + QStringLiteral("Backups/");
    p.exportFolder = p.documentsFolder + QStringLiteral("Exportados/");
    p.logsFolder = p.documentsFolder + QStringLiteral("Logs/");
    p.templatesFolder = templatesFolder;
    return p;
}

StationPaths StationPaths::fromSystem()
{
    return derive(SpecialFolder(AppDataFolder), SpecialFolder(DocumentsFolder),
                  TemplatesFolderOf(QCoreApplication::applicationDirPath()));
}

StationPaths StationPaths::underRoot(const QString& root)
{
    return derive(root + QStringLiteral("/AppData"), root + QStringLiteral("/Documents"),
                  root + QStringLiteral("/Modelos/"));
}

QString ProgramDataPath(const QString& programFolder, const QString& name)
{
    const QString beside = programFolder + u'/' + name;
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/aerion/") + name);
    // The path beside the program wins when it exists and also when neither exists; a program
    // folder /opt/x/bin would find /opt/x/share/aerion/Modelos.
    return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;
}

QString TemplatesFolderOf(const QString& programFolder)
{
    return ProgramDataPath(programFolder, QStringLiteral("Modelos")) + u'/';
}

bool InstallStationPaths(const StationPaths& paths)
{
    // The paths are installed even when the folder cannot be made; the result only reports mkpath.
    installed() = paths;
    return QDir().mkpath(paths.configFolder);
}

const StationPaths& Paths()
{
    if (!installed())
        InstallStationPaths(StationPaths::fromSystem());
    return *installed();
}
