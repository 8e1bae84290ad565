/*
 * Examines a dialog as it is shown: which of its texts are still Qt's English ones, which
 * file-dialog columns are too narrow, and which names the file dialog lists. LookAt polls all
 * three until the name is listed and nothing is English or clipped, then saves a screenshot and
 * reports fresh results, so anything that never settled ends up in the returned view. SaveShot
 * only writes when the shots folder variable is set. DialogFolder::fill gives the dialogs a folder
 * with a subfolder, an image and a long-named text file.
 */
#include "dialogchecks.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QTest>
#include <QTreeView>

namespace {

// The English texts of Qt's file, message, input and print preview dialogs.
const QStringList English = {
    "Look in:",
    "File name:",
    "Files of type:",
    "Open",
    "Save",
    "Save As",
    "Cancel",
    "Back",
    "Forward",
    "Parent Directory",
    "Create New Folder",
    "Create a New Folder",
    "New Folder",
    "List View",
    "Detail View",
    "Go back",
    "Go forward",
    "Go to the parent directory",
    "Change to list view mode",
    "Change to detail view mode",
    "Recent Places",
    "My Computer",
    "Computer",
    "Sidebar",
    "List of places and bookmarks",
    "Name",
    "Size",
    "Type",
    "Kind",
    "Date Modified",
    "Folder",
    "Drive",
    "File Folder",
    "Choose",
    "Show hidden files",
    "Delete",
    "Rename",
    "Yes",
    "No",
    "Yes to All",
    "No to All",
    "Abort",
    "Retry",
    "Ignore",
    "Close",
    "Apply",
    "Enter a value:",
    "Print Preview",
    "Print",
    "Page setup",
    "Next page",
    "Previous page",
    "First page",
    "Last page",
    "Fit width",
    "Fit page",
    "Zoom in",
    "Zoom out",
    "Portrait",
    "Landscape",
    "Show single page",
    "Show facing pages",
    "Show overview of all pages",
    "Export to PDF",
};

// Ampersand mnemonics are removed and spaces trimmed before matching, so "&Open " counts as
// "Open"; the original text is what gets recorded, and only once.
void Check(const QString& text, QStringList& found)
{
    QString plain = text;
    plain.remove(u'&');
    if (English.contains(plain.trimmed()) && !found.contains(text))
        found.append(text);
}

} // namespace

// Collects from the title, every child widget's tooltip, label and button texts, every action's
// text and tooltip, and each tree view's headings and the cells under its root index.
QStringList EnglishTexts(const QWidget& dialog)
{
    QStringList found;
    Check(dialog.windowTitle(), found);
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        Check(widget->toolTip(), found);
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            Check(label->text(), found);
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            Check(button->text(), found);
    }
    for (const QAction* action : dialog.findChildren<QAction*>()) {
        Check(action->text(), found);
        Check(action->toolTip(), found);
    }
    for (const QTreeView* tree : dialog.findChildren<QTreeView*>()) {
        const QAbstractItemModel* model = tree->model();
        if (!model)
            continue;
        for (int column = 0; column < model->columnCount(tree->rootIndex()); ++column) {
            // The heading also decides the date check below, which only runs in the column whose
            // heading is already the Portuguese one.
            const QString heading = model->headerData(column, Qt::Horizontal).toString();
            Check(heading, found);
            for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
                const QString text = model->index(row, column, tree->rootIndex()).data().toString();
                Check(text, found);
                // Dates as the program writes them ("14/03/2024 09:30"), not in the system's form.
                if (heading == QStringLiteral("Data de modificação") &&
                    !QLocale().toDateTime(text, QLocale::ShortFormat).isValid())
                    found.append(text);
            }
        }
    }
    return found;
}

// Only the rows directly under the root index, column 0; empty when there is no child named
// "treeView" or it has no model.
QStringList ListedNames(const QFileDialog& dialog)
{
    QStringList names;
    if (const auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView")); tree && tree->model())
        for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row)
            names.append(tree->model()->index(row, 0, tree->rootIndex()).data().toString());
    return names;
}

// A missing or hidden detail view gives the single entry "no detail view", so LookAt keeps waiting
// for it rather than taking an empty list as success.
QStringList ClippedColumns(const QFileDialog& dialog)
{
    QStringList clipped;
    if (const auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
        sidebar && sidebar->isVisible()) {
        // The hint is called through the base class, where it is public; the virtual call still
        // returns the view's own hint.
        const int needed = static_cast<const QAbstractItemView*>(sidebar)->sizeHintForColumn(0);
        if (sidebar->viewport()->width() < needed)
            clipped.append(QStringLiteral("sidebar: %1 < %2").arg(sidebar->viewport()->width()).arg(needed));
    }
    const auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree || !tree->isVisible())
        return {QStringLiteral("no detail view")};
    const QHeaderView* header = tree->header();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int contents = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column);
        // A column needs the larger of its heading's and its contents' width; a 80-pixel "Size"
        // section needing 120 becomes "Size: 80 < 120".
        const int needed = std::max(header->sectionSizeHint(column), contents);
        if (header->sectionSize(column) < needed)
            clipped.append(QStringLiteral("%1: %2 < %3")
                               .arg(tree->model()->headerData(column, Qt::Horizontal).toString())
                               .arg(header->sectionSize(column))
                               .arg(needed));
    }
    return clipped;
}

// qWaitFor gives up after its default five seconds and its result is ignored, so the shot and the
// returned view show whatever is still wrong.
FileDialogView LookAt(QFileDialog& dialog, const QString& listedName, const QString& shotName)
{
    QTest::qWaitFor([&] {
        return ListedNames(dialog).contains(listedName) && ClippedColumns(dialog).isEmpty() &&
               EnglishTexts(dialog).isEmpty();
    });
    SaveShot(dialog, shotName);
    return {dialog.windowTitle(), dialog.nameFilters(), EnglishTexts(dialog), ClippedColumns(dialog)};
}

// A failed save fails the calling test through QVERIFY; mkpath also creates any missing parent
// folders.
void SaveShot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("AERION_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// Only the text file's open is checked; a failed mkpath or image save goes unnoticed here.
void DialogFolder::fill(const QString& path)
{
    QDir(path).mkpath(QStringLiteral("Logotipos antigos"));
    QImage image(110, 65, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.save(path + QStringLiteral("/logotipo.png"));
    QFile text(path + QStringLiteral("/TrafegoDados-14032024-0930.txt"));
    if (text.open(QIODevice::WriteOnly))
        text.write("000001 - 0a c0 d0 01 00 6f 0f - Identificação\n");
}
