/*
 * Widgets of the threshold dialog. GraphPicture shows a ready-made image of the graph with dashed,
 * captioned threshold marks and, while focused, a pointer line. Mouse moves and presses call
 * pointed(x), keys go to keyed(key), Enter or a release inside calls clicked, and gaining focus
 * calls focused. TwoLineHeader draws the grid's two-line titles over an empty header frame.
 * CellDelegate edits cells in a QLineEdit and reports a value the model refuses. TableKeys filters
 * the grid's keys so the grid cannot add rows or move past the last loaded row. BoxChoosesRadio
 * checks a radio button when its box is pressed.
 */
#include "endoftest/thresholdwidgets.h"

#include "endoftest/thresholdtable.h"
#include "ui/fonts.h"
#include "ui/headertitle.h"
#include "ui/inputfilters.h"
#include "ui/messages.h"

#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTableView>
#include <utility>

namespace {

constexpr int TitleRowHeight = 30;
constexpr QColor MarkColour{0, 128, 0};
constexpr QColor PointerColour{0, 0, 0};

} // namespace

GraphPicture::GraphPicture(const QImage& picture, QSize size, QWidget* parent)
    : QWidget(parent), m_picture(picture)
{
    // Tracking reports pointed on every move, not only while a button is held.
    setMouseTracking(true);
    setFixedSize(size);
    // Strong focus lets the keys and the focus-only pointer work after a click or a Tab.
    setFocusPolicy(Qt::StrongFocus);
    ui::KeepEnter(this);
}

void GraphPicture::setPointer(int x)
{
    // A negative x hides the pointer line, since paintEvent draws it only from 0.
    m_pointer = x;
    update();
}

void GraphPicture::setMarks(QList<GraphMark> marks, int top, int bottom)
{
    m_marks = std::move(marks);
    // top and bottom bound the vertical extent of both the mark lines and the pointer line.
    m_top = top;
    m_bottom = bottom;
    update();
}

void GraphPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The image is drawn over a white fill at the widget's fixed size.
    painter.drawImage(0, 0, m_picture);
    painter.setFont(ui::ArialPixels(11, true));
    const QFontMetrics metrics(painter.font());
    int captionTop = m_top + 2;
    for (const GraphMark& mark : m_marks) {
        painter.setPen(QPen(MarkColour, 1, Qt::DashLine));
        painter.drawLine(mark.x, m_top, mark.x, m_bottom);
        // The caption beside the line, on the side with room; the second one lower down.
        QRect box = metrics.boundingRect(mark.caption).adjusted(-3, -1, 3, 1);
        box.moveTop(captionTop);
        if (mark.x + 3 + box.width() < width())
            box.moveLeft(mark.x + 3);
        else
            box.moveRight(mark.x - 3);
        painter.fillRect(box, Qt::white);
        painter.setPen(MarkColour);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.drawText(box, Qt::AlignCenter, mark.caption);
        // Each caption sits 4 px below the previous one, so captions of marks close together do
        // not overlap.
        captionTop += box.height() + 4;
    }
    // Both the pointer line and the dotted focus frame appear only while the picture has focus;
    // focus changes repaint to show or hide them.
    if (hasFocus()) {
        if (m_pointer >= 0) {
            painter.setPen(QPen(PointerColour, 1));
            painter.drawLine(m_pointer, m_top, m_pointer, m_bottom);
        }
        painter.setPen(QPen(PointerColour, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void GraphPicture::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter act as a click; other keys are offered to keyed first and go to QWidget
    // only when it returns false.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        clicked();
    else if (!keyed(event->key()))
        QWidget::keyPressEvent(event);
}

void GraphPicture::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // focused is called before the repaint that shows the pointer.
    focused();
    update();
}

void GraphPicture::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void GraphPicture::mouseMoveEvent(QMouseEvent* event)
{
    pointed(event->position().toPoint().x());
}

void GraphPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pointed(event->position().toPoint().x());
}

void GraphPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only when the button is released inside the widget, so dragging out before
    // release cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        clicked();
}

TwoLineHeader::TwoLineHeader(QStringList first, QStringList second, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_first(std::move(first)), m_second(std::move(second))
{
    // A fixed height holds both title lines.
    setFixedHeight(TitleRowHeight);
    setSectionsClickable(false);
    setHighlightSections(false);
}

void TwoLineHeader::paintSection(QPainter* painter, const QRect& rect, int section) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, section); // the frame; its own caption is empty
    painter->restore();
    // value() gives empty text for a section without a title.
    ui::PaintTwoLineTitle(painter, *this, rect, m_first.value(section), 2, m_second.value(section), 15);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (index.column() == ThresholdTable::FC) {
        // FC takes 0–999 in at most three digits, the same bound the model checks.
        editor->setValidator(new QIntValidator(0, 999, editor));
        editor->setMaxLength(3);
    } else {
        ui::MakeNumberField(editor);
    }
    return editor;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString text = static_cast<QLineEdit*>(editor)->text();
    // When the model refuses the text an error names it, and the cell keeps its old value.
    if (!model->setData(index, text, Qt::EditRole))
        ui::ShowError(QStringLiteral("'%1' não é um valor válido.").arg(text), editor->window());
}

TableKeys::TableKeys(QTableView* grid, const ThresholdTable* table, std::function<bool()> enterPicks)
    : QObject(grid), m_grid(grid), m_table(table), m_enterPicks(std::move(enterPicks))
{
    // The filter is a child of the grid, so it goes away with the grid.
    grid->installEventFilter(this);
}

bool TableKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Compared with the row count at fill time, not with the current one; with no loaded rows
    // every row counts as the last.
    const bool onLastRow = m_grid->currentIndex().row() >= m_table->loadedRows() - 1;
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        // Delete and Insert are always swallowed.
        return true;
    case Qt::Key_Down:
    case Qt::Key_Tab:
        // Down and Tab are swallowed only on the last loaded row; elsewhere the grid handles them.
        return onLastRow;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The dialog's enterPicks is asked first; when it returns true, Enter does nothing else.
        if (m_enterPicks())
            return true;
        if (!onLastRow) {
            const QModelIndex current = m_grid->currentIndex();
            // Otherwise Enter moves one row down in the same column, and on the last row it does
            // nothing.
            m_grid->setCurrentIndex(current.sibling(current.row() + 1, current.column()));
        }
        return true;
    }
    default:
        return false;
    }
}

BoxChoosesRadio::BoxChoosesRadio(QLineEdit* box, QRadioButton* radio) : QObject(box), m_radio(radio)
{
    box->installEventFilter(this);
}

bool BoxChoosesRadio::eventFilter(QObject*, QEvent* event)
{
    // The radio button is checked on press; returning false lets the box still receive the click.
    if (event->type() == QEvent::MouseButtonPress)
        m_radio->setChecked(true);
    return false;
}
