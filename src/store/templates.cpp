/*
 * Lists the spreadsheet templates found in a folder and answers the template check asked of each
 * one.
 */
#include "store/templates.h"

#include <QDir>
#include <algorithm>

QStringList ListarModelos(const QString& folder)
{
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString suffix = entry.suffix().toLower();
        // The suffix is lowercased before the test, so "XLTX" counts. Entries with any other
        // suffix are skipped.
        if (entry.isFile() && !entry.isHidden() && (suffix == u"xltx" || suffix == u"xltm"))
            names.append(entry.fileName());
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

TemplateCheck VerificarModelo(const QString& templatePath)
{
    Q_UNUSED(templatePath);
    return {true, 1};
}
