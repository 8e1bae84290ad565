#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;
class TableModel;

// Small pieces the station's windows are built from.

// A push button with its caption and object name.
QPushButton* MakeButton(const QString& caption, const char* objectName);
// A picture-only button with its hint.
QPushButton* MakePictureButton(const QString& picture, const QString& hint, const char* objectName);
// A button with its caption after a glyph (a small picture from the picture holder) and its hint.
QPushButton* MakeGlyphButton(const QString& caption, const QString& hint, const char* objectName,
                             const char* picture);

// A flat 34 x 34 button with its picture from the picture holder.
QToolButton* MakeToolButton(const char* objectName, const char* picture, const QString& hint,
                            QWidget* parent = nullptr);

// A read-only field that shows a value and never takes the focus; a width above 0 fixes its width.
QLineEdit* MakeShown(const char* objectName, int width = 0);

// A caption label for a control (its buddy, so the caption's mnemonic reaches the control).
QLabel* MakeLabel(const QString& caption, QWidget* buddy, const char* objectName = nullptr);

// Checks of the fields that run when a field loses the focus to another control of its window
// (not when another window, such as a message box, takes it). A check runs once the focus has
// moved, so it may show its message and put the focus back on its field; while it runs, the
// focus changes it causes start no other check.
class FieldExits : public QObject
{
    Q_OBJECT
public:
    using Check = std::function<bool()>;

    explicit FieldExits(QWidget* window);

    void watch(QWidget* field, Check check);
    // Forgets a field left but not yet checked (its owner is about to check everything itself).
    void discard() { m_pending = nullptr; }
    // Runs a check on behalf of its field, with the same guard as a focus change; false when the
    // check refused.
    bool run(const Check& check);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runPending();

    QWidget* m_window;
    QList<QPair<QWidget*, Check>> m_checks;
    QWidget* m_pending = nullptr;
    bool m_checking = false;
};

// The read-only grid of a registry table: whole rows, one at a time. Every re-read of the table
// sizes the columns again and starts at the first row, as a reopened table does.
QTableView* MakeRegistryGrid(TableModel* model, const char* objectName);
// The grid's current row: -1 when its table is empty, the first row when none is current yet.
int CurrentGridRow(const QTableView* grid);
// Makes the row current, kept within the table's rows (a deleted last row leaves the new last
// one current); nothing when the table is empty.
void SetCurrentGridRow(QTableView* grid, int row);
