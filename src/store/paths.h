#pragma once

#include <QString>

// The station's folders and files. Folder paths end with '/'.
struct StationPaths
{
    QString configFolder;        // per-user application data + "Norvale/Aerion70/"
    QString configFile;          // "aerion.conf"
    QString databaseFile;        // "aerion.db"
    QString databaseVersionFile; // "BDVersao.dat"
    QString logoFile;            // "RelLogotipo.bmp"
    QString makerLogoFile;       // "RelLogotipoNorvale.jpg"
    QString tempFolder;          // scratch folder "Temp/"
    QString documentsFolder;     // the user's documents + "Norvale/Aerion70/"
    QString backupsFolder;       // "Backups/"
    QString exportFolder;        // "Exportados/"
    QString logsFolder;          // "Logs/" (heart-rate logs)
    QString templatesFolder;     // spreadsheet templates, "Modelos/"

    // Every path from the two per-user base folders (an empty base stays empty, as when the
    // system cannot name the folder) and the templates folder.
    static StationPaths derive(const QString& appDataBase, const QString& documentsBase,
                               const QString& templatesFolder);
    // From SpecialFolder(26), SpecialFolder(5) and the templates folder of this program.
    static StationPaths fromSystem();
    // Everything below one folder: root/AppData, root/Documents and root/Modelos (tests, demos).
    static StationPaths underRoot(const QString& root);
};

// The data file or folder name in the program's folder, else in the installed data folder
// (../share/aerion/ from the program's folder) when only that one exists: a build runs with its
// data beside it, an installed program from bin/ with its data under share/.
QString ProgramDataPath(const QString& programFolder, const QString& name);
// "Modelos/" found as ProgramDataPath finds it.
QString TemplatesFolderOf(const QString& programFolder);

// Makes these the process-wide paths and creates the configuration folder with its parents;
// false when that folder cannot be created. The documents folders are created by whoever first
// needs them.
bool InstallStationPaths(const StationPaths& paths);
// The process-wide paths; the first call without InstallStationPaths installs fromSystem().
const StationPaths& Paths();
