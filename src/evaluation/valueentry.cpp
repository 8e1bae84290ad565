/*
 * Lays an editable value over a ValuePanel: a number field plus up, down and OK buttons, all
 * hidden at first. edit() shows the field, and showButtons() shows the buttons. Each text change
 * enables OK and may re-place the field through the placing callback. OK sends confirmed with the
 * text, and the arrows send stepped with +1 or -1. The panel's resizes reach place() through the
 * event filter, so the field and buttons follow the panel's size.
 */
#include "evaluation/valueentry.h"

#include "evaluation/livepanels.h"
#include "ui/inputfilters.h"
#include "ui/lookmetrics.h"
#include "ui/pictures.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int ButtonSize = 20;
constexpr int Margin = 2;

QToolButton* SmallButton(QWidget* parent, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // Clicking a button leaves the keyboard focus in the field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->hide();
    return button;
}

} // namespace

ValueEntry::ValueEntry(ValuePanel* panel, const QString& name, const QString& initialText, bool enterConfirms)
    : QObject(panel), m_panel(panel), m_field(new QLineEdit(initialText, panel)),
      m_up(SmallButton(panel, QStringLiteral("sp") + name + QStringLiteral("Up"))),
      m_down(SmallButton(panel, QStringLiteral("sp") + name + QStringLiteral("Down"))),
      m_ok(SmallButton(panel, QStringLiteral("bt") + name + QStringLiteral("OK")))
{
    m_field->setObjectName(QStringLiteral("cp") + name);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->hide();
    ui::MakeNumberField(m_field);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_ok->setIcon(ui::Picture(QStringLiteral("imDialogOkApply")));
    // OK stays off until the field holds text.
    m_ok->setEnabled(false);

    connect(m_field, &QLineEdit::textChanged, this, &ValueEntry::textChanged);
    // Enter then acts as a click on OK, so a disabled OK ignores an empty field.
    if (enterConfirms)
        connect(m_field, &QLineEdit::returnPressed, m_ok, &QToolButton::click);
    connect(m_ok, &QToolButton::clicked, this, [this] { emit confirmed(m_field->text()); });
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
    // Only resizes of the panel are acted on, in eventFilter.
    panel->installEventFilter(this);
}

void ValueEntry::setPlacing(std::function<std::optional<FieldPlace>(const QString&)> placing)
{
    m_placing = std::move(placing);
}

void ValueEntry::showButtons(bool shown)
{
    for (QToolButton* button : {m_up, m_down, m_ok})
        button->setVisible(shown);
    if (!shown)
        close();
}

void ValueEntry::edit(const QString& text)
{
    m_field->setText(text);
    // The field takes the value label's font, so the typed value looks like the shown one.
    m_field->setFont(m_panel->value()->font());
    m_field->show();
    m_field->raise();
    m_field->setFocus();
    m_field->selectAll();
}

void ValueEntry::setText(const QString& text)
{
    m_field->setText(text);
}

void ValueEntry::close()
{
    m_field->hide();
    m_ok->setEnabled(false);
}

bool ValueEntry::editing() const
{
    return m_field->isVisible();
}

void ValueEntry::textChanged(const QString& text)
{
    m_ok->setEnabled(!text.isEmpty());
    // A callback that returns nullopt keeps the previous place.
    if (m_placing) {
        if (const std::optional<FieldPlace> place = m_placing(text))
            m_place = *place;
    }
    place();
    // The caret ends behind the text, with all of it in view.
    m_field->home(false);
    m_field->end(false);
}

void ValueEntry::place()
{
    const int top = ui::HeadingStripHeight;
    const int height = std::max(0, m_panel->height() - top);
    // The field is no taller than the room under the heading, and is centred in that room.
    const int fieldHeight = std::min(height, m_field->sizeHint().height() + 8);
    m_field->setGeometry(m_place.left, top + (height - fieldHeight) / 2, m_place.width, fieldHeight);
    // With 20-pixel buttons each arrow is 15 high; in a 200-wide panel both sit at x = 178, the
    // down arrow 15 below the up arrow.
    const int arrowHeight = ButtonSize * 3 / 4;
    m_up->setGeometry(m_panel->width() - ButtonSize - Margin, top + Margin, ButtonSize, arrowHeight);
    m_down->setGeometry(m_panel->width() - ButtonSize - Margin, top + Margin + arrowHeight, ButtonSize,
                        arrowHeight);
    // OK sits in the panel's bottom-left corner.
    m_ok->setGeometry(Margin, m_panel->height() - ButtonSize - Margin, ButtonSize, ButtonSize);
}

bool ValueEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::Resize)
        place();
    // The event still goes on to the base filter, so the panel handles its own resize as well.
    return QObject::eventFilter(watched, event);
}
