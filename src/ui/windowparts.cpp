/*
 * Builds the station's buttons, fields, labels and grids with shared settings, and checks fields
 * as the focus leaves them. In FieldExits, watch() adds an event filter to each field. A focus-out
 * records the field and defers its check through a zero-delay timer to runPending(), which runs
 * that field's check through run(). run() sets m_checking, and the filter ignores every focus-out
 * while it is set. The grid helpers keep the current row inside the table.
 */
#include "ui/windowparts.h"

#include "store/tablemodel.h"
#include "ui/pictures.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

QPushButton* MakeButton(const QString& caption, const char* objectName)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(objectName));
    // Without this, the button could become the dialog's default and be pressed by Enter in a
    // field.
    button->setAutoDefault(false);
    return button;
}

QPushButton* MakePictureButton(const QString& picture, const QString& hint, const char* objectName)
{
    auto* button = MakeButton({}, objectName);
    const QPixmap pixmap = ui::Picture(picture);
    button->setIcon(pixmap);
    // The icon is shown at the picture's own size rather than a fixed button size.
    button->setIconSize(pixmap.size());
    button->setToolTip(hint);
    return button;
}

QPushButton* MakeGlyphButton(const QString& caption, const QString& hint, const char* objectName,
                             const char* picture)
{
    auto* button = MakeButton(caption, objectName);
    button->setToolTip(hint);
    button->setIcon(ui::Picture(QLatin1String(picture)));
    return button;
}

QToolButton* MakeToolButton(const char* objectName, const char* picture, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setFixedSize(34, 34);
    button->setIconSize(QSize(32, 32));
    button->setIcon(ui::Picture(QLatin1String(picture)));
    return button;
}

QLineEdit* MakeShown(const char* objectName, int width)
{
    auto* field = new QLineEdit;
    field->setObjectName(QLatin1String(objectName));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    // A width of 0 or below leaves the width to the layout.
    if (width > 0)
        field->setFixedWidth(width);
    return field;
}

QLabel* MakeLabel(const QString& caption, QWidget* buddy, const char* objectName)
{
    auto* label = new QLabel(caption);
    if (objectName)
        label->setObjectName(QLatin1String(objectName));
    label->setBuddy(buddy);
    return label;
}

// Parented to the window, so it is deleted together with it.
FieldExits::FieldExits(QWidget* window) : QObject(window), m_window(window) {}

void FieldExits::watch(QWidget* field, Check check)
{
    field->installEventFilter(this);
    // runPending() uses the first entry for a field, so a second watch() of the same field never
    // runs.
    m_checks.append({field, std::move(check)});
}

bool FieldExits::run(const Check& check)
{
    // The previous value is restored afterwards, so a run() nested inside a check keeps the guard
    // on until the outermost check returns.
    const bool outer = m_checking;
    m_checking = true;
    const bool passed = check();
    m_checking = outer;
    return passed;
}

bool FieldExits::eventFilter(QObject* watched, QEvent* event)
{
    // Always returns false, so the field still receives every event.
    if (event->type() != QEvent::FocusOut || m_checking)
        return false;
    switch (static_cast<QFocusEvent*>(event)->reason()) {
    // The focus went to another window, a popup or the menu bar, so no check runs.
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        break;
    }
    // Only one field waits at a time; a second focus-out before the timer fires replaces it.
    m_pending = static_cast<QWidget*>(watched);
    // The check runs after the focus change has finished, so it can move the focus back to the
    // field.
    QTimer::singleShot(0, this, &FieldExits::runPending);
    return false;
}

void FieldExits::runPending()
{
    QWidget* field = m_pending;
    m_pending = nullptr;
    // A window closed by the click that took the focus checks nothing any more.
    if (!field || !m_window->isVisible())
        return;
    for (const auto& [watched, check] : m_checks)
        if (watched == field) {
            run(check);
            return;
        }
}

QTableView* MakeRegistryGrid(TableModel* model, const char* objectName)
{
    auto* grid = new QTableView;
    grid->setObjectName(QLatin1String(objectName));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
    // The grid is the connection's context, so the connection ends when the grid is deleted.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid] {
        grid->resizeColumnsToContents();
        SetCurrentGridRow(grid, 0);
    });
    return grid;
}

int CurrentGridRow(const QTableView* grid)
{
    if (grid->model()->rowCount() == 0)
        return -1;
    // With no current index the row is -1, and max() turns it into the first row.
    return std::max(grid->currentIndex().row(), 0);
}

void SetCurrentGridRow(QTableView* grid, int row)
{
    const QAbstractItemModel* model = grid->model();
    if (model->rowCount() == 0)
        return;
    // With 5 rows, a row of 7 becomes 4 and -1 becomes 0.
    row = std::clamp(row, 0, model->rowCount() - 1);
    // Keeps the current column, or column 0 when none is current.
    const int column = std::max(grid->currentIndex().column(), 0);
    grid->setCurrentIndex(model->index(row, column));
}
