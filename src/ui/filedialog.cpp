#include "ui/filedialog.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QTreeView>

namespace ui {
namespace {

// Room for the sidebar, a name column of some thirty characters and the other columns.
constexpr QSize DefaultSize(780, 480);

enum FileColumn { NameColumn, SizeColumn, TypeColumn, DateColumn };

// Qt shows sizes and dates in the system's formats ("16 Dec 2026 19:20:19" where the system names
// no language); the program shows them in its own, Brazilian ones.
class ProgramFormats : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        if (index.column() == DateColumn)
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        if (index.column() == SizeColumn && !files->isDir(file))
            return QLocale().formattedDataSize(files->size(file));
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

FileDialog::FileDialog(QWidget* parent, AcceptMode mode, const QString& title, const QStringList& filters)
    : QFileDialog(parent, title)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(mode);
    setFileMode(mode == AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setViewMode(QFileDialog::Detail);
    setNameFilters(filters);
    setProxyModel(new ProgramFormats(this));
    setSizeGripEnabled(true);
    resize(sizeHint().expandedTo(DefaultSize));

    // Qt sizes the columns for English texts ("Date Modified", "10/29/81 02:02PM"): they are fitted
    // again to what each folder shows, and the name takes the width that is left.
    if (auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    }
    if (auto* model = findChild<QFileSystemModel*>())
        connect(model, &QFileSystemModel::directoryLoaded, this, [this] { fitColumns(); });
    // The places ("Computador", the home folder) whole.
    if (auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar")))
        sidebar->setMinimumWidth(sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + 8);
    fitColumns();
}

QString FileDialog::choose()
{
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    return selectedFiles().constFirst();
}

void FileDialog::fitColumns()
{
    auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return;
    for (int column = SizeColumn; column < tree->header()->count(); ++column)
        tree->resizeColumnToContents(column);
}

} // namespace ui
