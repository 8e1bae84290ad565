/*
 * Checks how the program finds its folders and files. StationPaths::derive places the
 * Norvale/Aerion70 folders under an application-data root and a documents root, and keeps the
 * templates folder as given. fromSystem takes these roots from the system folders, while underRoot
 * puts all three under one root. InstallStationPaths creates the configuration folder and makes
 * Paths() return the installed set. TemplatesFolderOf and ProgramDataPath choose between a copy
 * beside the program and one under share/aerion, and init gives each test a fresh temporary
 * folder.
 */
#include "core/systemfolders.h"
#include "store/paths.h"
#include "support/files.h"
#include "support/stricttest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPaths : public StrictTest
{
    Q_OBJECT

private slots:
    void init();

    void derivesEveryPath();
    void systemFoldersUnderTemporaryHome();
    void underRootOverridesEveryFolder();
    void uncreatableConfigurationFolder();
    void templatesFolder();
    void dataFileBesideOrInstalled();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestPaths::init()
{
    StrictTest::init();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestPaths::derivesEveryPath()
{
    // Every configuration path, the database included, lies under the first root, and every
    // user-facing folder under the second. Folder paths end in a slash.
    const StationPaths p =
        StationPaths::derive(QStringLiteral("/d"), QStringLiteral("/docs"), QStringLiteral("/m/"));
    QCOMPARE(p.configFolder, QStringLiteral("/d/Norvale/Aerion70/"));
    QCOMPARE(p.configFile, QStringLiteral("/d/Norvale/Aerion70/aerion.conf"));
    QCOMPARE(p.databaseFile, QStringLiteral("/d/Norvale/Aerion70/aerion.db"));
    QCOMPARE(p.databaseVersionFile, QStringLiteral("/d/Norvale/Aerion70/BDVersao.dat"));
    QCOMPARE(p.logoFile, QStringLiteral("/d/Norvale/Aerion70/RelLogotipo.bmp"));
    QCOMPARE(p.makerLogoFile, QStringLiteral("/d/Norvale/Aerion70/RelLogotipoNorvale.jpg"));
    QCOMPARE(p.tempFolder, QStringLiteral("/d/Norvale/Aerion70/Temp/"));
    QCOMPARE(p.documentsFolder, QStringLiteral("/docs/Norvale/Aerion70/"));
    QCOMPARE(p.backupsFolder, QStringLiteral("/docs/Norvale/Aerion70/Backups/"));
    QCOMPARE(p.exportFolder, QStringLiteral("/docs/Norvale/Aerion70/Exportados/"));
    QCOMPARE(p.logsFolder, QStringLiteral("/docs/Norvale/Aerion70/Logs/"));
    QCOMPARE(p.templatesFolder, QStringLiteral("/m/"));
}

void TestPaths::systemFoldersUnderTemporaryHome()
{
    const QString home = dir_->filePath(QStringLiteral("home"));
    const QString data = dir_->filePath(QStringLiteral("data"));
    // These variables point the system folders into the temporary folder. qputenv keeps them for
    // the rest of the process.
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", data.toUtf8());
    qputenv("XDG_CONFIG_HOME", dir_->filePath(QStringLiteral("config")).toUtf8());

    QCOMPARE(SpecialFolder(AppDataFolder), data);
    QCOMPARE(SpecialFolder(DocumentsFolder), home + QStringLiteral("/Documents"));
    // SpecialFolder returns an empty string for the number 7.
    QCOMPARE(SpecialFolder(7), QString());

    const StationPaths p = StationPaths::fromSystem();
    QCOMPARE(p.configFile, data + QStringLiteral("/Norvale/Aerion70/aerion.conf"));
    QCOMPARE(p.documentsFolder, home + QStringLiteral("/Documents/Norvale/Aerion70/"));
    QCOMPARE(p.templatesFolder, TemplatesFolderOf(QCoreApplication::applicationDirPath()));

    QVERIFY(InstallStationPaths(p));
    QCOMPARE(Paths().configFile, p.configFile);
    QVERIFY(QDir(p.configFolder).exists());
    // Installing creates the configuration folder but not the documents folder.
    QVERIFY(!QDir(p.documentsFolder).exists());
}

void TestPaths::underRootOverridesEveryFolder()
{
    const QString root = dir_->path();
    QVERIFY(InstallStationPaths(StationPaths::underRoot(root)));
    QCOMPARE(Paths().configFolder, root + QStringLiteral("/AppData/Norvale/Aerion70/"));
    QCOMPARE(Paths().documentsFolder, root + QStringLiteral("/Documents/Norvale/Aerion70/"));
    QCOMPARE(Paths().templatesFolder, root + QStringLiteral("/Modelos/"));
    QVERIFY(QDir(Paths().configFolder).exists());
}

void TestPaths::uncreatableConfigurationFolder()
{
    // A file where a parent folder should be.
    const QString blocker = dir_->filePath(QStringLiteral("arquivo"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The configuration folder would have to sit under a regular file, so it cannot be created and
    // installing fails.
    QVERIFY(!InstallStationPaths(StationPaths::underRoot(blocker)));
}

void TestPaths::templatesFolder()
{
    const QString program = dir_->filePath(QStringLiteral("bin"));
    const QString installed = dir_->filePath(QStringLiteral("share/aerion/Modelos"));
    QVERIFY(QDir().mkpath(program));
    // When neither Modelos folder exists, the answer is still the one beside the program.
    QCOMPARE(TemplatesFolderOf(program), program + QStringLiteral("/Modelos/"));
    QVERIFY(QDir().mkpath(installed));
    // Relative to the program's folder, the installed folder is ../share/aerion/Modelos. It wins
    // over a Modelos folder that is missing beside the program.
    QCOMPARE(TemplatesFolderOf(program), installed + u'/');
    QVERIFY(QDir().mkpath(program + QStringLiteral("/Modelos")));
    // Once bin/Modelos exists, it wins over the installed folder.
    QCOMPARE(TemplatesFolderOf(program), program + QStringLiteral("/Modelos/"));
}

void TestPaths::dataFileBesideOrInstalled()
{
    const QString program = dir_->filePath(QStringLiteral("bin"));
    const QString beside = program + QStringLiteral("/bipp.wav");
    const QString installed = dir_->filePath(QStringLiteral("share/aerion/bipp.wav"));
    QVERIFY(QDir().mkpath(program) && QDir().mkpath(dir_->filePath(QStringLiteral("share/aerion"))));
    // Data files follow the same order: the file beside the program if it exists, else the
    // installed copy if that exists, else the path beside the program.
    QCOMPARE(ProgramDataPath(program, QStringLiteral("bipp.wav")), beside);
    QVERIFY(WriteFile(installed, "RIFF"));
    QCOMPARE(ProgramDataPath(program, QStringLiteral("bipp.wav")), installed);
    QVERIFY(WriteFile(beside, "RIFF"));
    QCOMPARE(ProgramDataPath(program, QStringLiteral("bipp.wav")), beside);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
