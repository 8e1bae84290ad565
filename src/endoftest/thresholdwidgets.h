#pragma once

#include <QHeaderView>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

class QLineEdit;
class QRadioButton;
class QTableView;
class ThresholdTable;

// The threshold dialog's own controls.

// A suggested threshold on the graph: a dashed vertical line at x, its caption at the top.
struct GraphMark
{
    int x = 0;
    QString caption;
};

// imGfc: the graph picture at scale 1, with the suggested thresholds marked over it; it reports
// where the pointer is and when it is clicked. The keyboard points too: with the focus, the keys
// move a pointer drawn over the graph and Enter picks as a click does.
class GraphPicture : public QWidget
{
public:
    // picture: the graph as its owner draws it, of `size`.
    GraphPicture(const QImage& picture, QSize size, QWidget* parent);

    std::function<void(int x)> pointed;
    std::function<void()> clicked;
    std::function<void()> focused;
    // A key other than Enter; true when it moved the pointer.
    std::function<bool(int key)> keyed;

    // Where the pointed sample lies, drawn while the graph has the focus; -1 for nowhere.
    void setPointer(int x);
    // The marks between the plot's top and bottom.
    void setMarks(QList<GraphMark> marks, int top, int bottom);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The pointer's place is taken again at the press, so a click picks what lies under it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage& m_picture;
    int m_pointer = -1;
    QList<GraphMark> m_marks;
    int m_top = 0;
    int m_bottom = 0;
};

// The table's titles in two lines, 2 and 15 pixels below the top of the 30-pixel title row, each
// centred on its column.
class TwoLineHeader : public QHeaderView
{
public:
    TwoLineHeader(QStringList first, QStringList second, QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override;

private:
    QStringList m_first;
    QStringList m_second;
};

// The cells take what the columns hold: numbers with the decimal comma, whole heart rates.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The table's keys: Delete and Insert do nothing, Return picks the row (enterPicks, true when it
// did) or, while the table is edited, moves down as the arrow does, and Down or Tab on the last row
// are swallowed, so that no row is ever appended.
class TableKeys : public QObject
{
public:
    TableKeys(QTableView* grid, const ThresholdTable* table, std::function<bool()> enterPicks);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_grid;
    const ThresholdTable* m_table;
    std::function<bool()> m_enterPicks;
};

// Clicking a box chooses its threshold.
class BoxChoosesRadio : public QObject
{
public:
    BoxChoosesRadio(QLineEdit* box, QRadioButton* radio);

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    QRadioButton* m_radio;
};
