// The spreadsheet templates of the templates folder.

#include "store/templates.h"
#include "support/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void listsTemplatesOnlySorted();
    void missingFolderListsNothing();
};

void TestTemplates::listsTemplatesOnlySorted()
{
    QTemporaryDir dir;
    // The names mix extension case, a hidden file, other extensions and a name with no extension.
    for (const char* name :
         {"zeta.xltx", "Alfa.XLTM", "beta.xltm", "planilha.xlsx", "notas.txt", ".oculto.xltx", "semextensao"})
        QVERIFY(WriteFile(dir.filePath(QLatin1String(name)), "x"));
    // A folder whose name ends in a template extension.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta.xltx")));

    // Only regular, non-hidden files ending in .xltx or .xltm, in any case, are listed, in name
    // order.
    QCOMPARE(ListarModelos(dir.path()), (QStringList{"Alfa.XLTM", "beta.xltm", "zeta.xltx"}));
}

void TestTemplates::missingFolderListsNothing()
{
    QTemporaryDir dir;
    // A folder that does not exist gives an empty list rather than an error.
    QVERIFY(ListarModelos(dir.filePath(QStringLiteral("Modelos"))).isEmpty());
}

QTEST_GUILESS_MAIN(TestTemplates)
#include "test_templates.moc"
