/*
 * ValuePanel stacks a heading strip over a large centred value label, and places its header items
 * from the right edge. LivePanels builds a fixed-width column of eight such panels. It puts the
 * heart picture and an entry field on the FC panel, an entry field on the load panel, and toggle
 * buttons on the load, incline and VO2 panels; these cycle which of the three is shown in the
 * column's last place, with the next state chosen by NextPanelToggleState from the treadmill flag.
 * layoutPanels takes the panel height, gap and value font size from ComputePanelLayout, and places
 * the mean heart-rate panel only while it is shown.
 */
#include "evaluation/livepanels.h"

#include "evaluation/valueentry.h"
#include "ui/look.h"
#include "ui/pictures.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int HeaderMargin = 5;

QFont ValueFont(int points)
{
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    font.setPointSize(points);
    return font;
}

} // namespace

ValuePanel::ValuePanel(const QString& name, const QString& caption, const QString& value,
                       const QColor& colour, QWidget* parent)
    : QWidget(parent), m_header(new ui::HeadingStrip(caption, this)), m_value(new QLabel(value, this))
{
    // A name such as "VE" gives the panel "pnVE", its strip "lbVE" and its label "instVE".
    setObjectName(QStringLiteral("pn") + name);
    m_header->setObjectName(QStringLiteral("lb") + name);
    m_value->setObjectName(QStringLiteral("inst") + name);
    m_value->setAlignment(Qt::AlignCenter);
    ui::ApplyBackground(m_value, Qt::white);
    QPalette palette = m_value->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_value->setPalette(palette);
    m_value->setFont(ValueFont(32));
    // The filter emits valueClicked for presses on the value label itself; presses elsewhere on
    // the panel come through mousePressEvent.
    m_value->installEventFilter(this);
}

void ValuePanel::mousePressEvent(QMouseEvent*)
{
    emit valueClicked();
}

bool ValuePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_value && event->type() == QEvent::MouseButtonPress)
        emit valueClicked();
    // The base class returns false, so the press still reaches the label.
    return QWidget::eventFilter(watched, event);
}

QToolButton* ValuePanel::addHeaderButton(const QString& text)
{
    // The caption moves to the left to leave the button room.
    m_header->setCaptionPixelSize(14);
    m_header->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter, HeaderMargin);

    auto* button = new QToolButton(m_header);
    button->setText(text);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; font: 10px 'Arial'; border: none; }"
                                         "QToolButton:hover { text-decoration: underline; }"));
    // Items are placed right to left in the order they were added, so the first one added sits at
    // the right edge.
    m_headerItems.append(button);
    placeHeaderItems();
    return button;
}

QLabel* ValuePanel::addHeaderPicture()
{
    auto* picture = new QLabel(m_header);
    picture->setFixedSize(16, 16);
    m_headerItems.append(picture);
    placeHeaderItems();
    return picture;
}

void ValuePanel::setValueFontSize(int points)
{
    m_value->setFont(ValueFont(points));
}

void ValuePanel::resizeEvent(QResizeEvent*)
{
    m_header->setGeometry(0, 0, width(), ui::HeadingStripHeight);
    // The value label takes the rest of the panel below the strip; std::max keeps its height at
    // zero when the panel is shorter than the strip.
    m_value->setGeometry(0, ui::HeadingStripHeight, width(), std::max(0, height() - ui::HeadingStripHeight));
    placeHeaderItems();
}

void ValuePanel::placeHeaderItems()
{
    // Example: for a panel 200 pixels wide and a 60-pixel button, the button goes to x = 200 − 5 −
    // 60 = 135, centred vertically in the strip.
    int right = width() - HeaderMargin;
    for (QWidget* item : m_headerItems) {
        item->adjustSize();
        right -= item->width();
        item->move(right, (ui::HeadingStripHeight - item->height()) / 2);
    }
}

LivePanels::LivePanels(QWidget* parent)
    : QWidget(parent), m_ve(new ValuePanel(QStringLiteral("VE"), QStringLiteral("VE (l/min)"),
                                           QStringLiteral("0,0"), {0, 0, 160}, this)),
      m_veMed(new ValuePanel(QStringLiteral("VEMed"), QStringLiteral("VE Média Min."), QStringLiteral("0,0"),
                             {0, 128, 255}, this)),
      m_fc(new ValuePanel(QStringLiteral("FC"), QStringLiteral("FC (bpm)"), QStringLiteral("--"), {255, 0, 0},
                          this)),
      m_fcMed(new ValuePanel(QStringLiteral("FCMed"), QStringLiteral("FC Med"), QStringLiteral("0"),
                             {72, 72, 255}, this)),
      m_pfcMax(new ValuePanel(QStringLiteral("PFCMax"), QStringLiteral("% FC Máx. Idade"),
                              QStringLiteral("0,0"), {255, 43, 149}, this)),
      m_carga(new ValuePanel(QStringLiteral("Carga"), QStringLiteral("Carga (km/h)"), QStringLiteral("0,0"),
                             {255, 128, 0}, this)),
      m_inclinacao(new ValuePanel(QStringLiteral("Inclinacao"), QStringLiteral("% Inclinação"),
                                  QStringLiteral("0"), {255, 128, 0}, this)),
      m_vo2(new ValuePanel(QStringLiteral("VO2"), QStringLiteral("VO2"), QStringLiteral("0,0"), {0, 128, 0},
                           this))
{
    setObjectName(QStringLiteral("pnColuna"));
    setFixedWidth(ColumnWidth);
    m_heart = m_fc->addHeaderPicture();
    m_heart->setObjectName(QStringLiteral("imFCIcone"));
    m_heart->setPixmap(ui::Picture(QStringLiteral("imIcnFCDisabled")));
    m_fcEntry = new ValueEntry(m_fc, QStringLiteral("FC"), QString(), true);
    // The heart-rate field's place depends on the length of its text.
    m_fcEntry->setPlacing([](const QString& text) { return HeartRateFieldPlace(int(text.size())); });
    for (QToolButton* spin : {m_fcEntry->upButton(), m_fcEntry->downButton()})
        spin->setToolTip(QStringLiteral("Aquisição Manual"));
    m_cargaEntry = new ValueEntry(m_carga, QStringLiteral("Carga"), QStringLiteral("0,00"), false);
    m_cargaEntry->setPlacing(LoadFieldPlace);

    m_cargaToggle = m_carga->addHeaderButton(QStringLiteral("Ver VO2..."));
    m_cargaToggle->setObjectName(QStringLiteral("btCargaVer"));
    QToolButton* inclineToggle = m_inclinacao->addHeaderButton(QStringLiteral("Ver VO2..."));
    inclineToggle->setObjectName(QStringLiteral("btInclinacaoVer"));
    QToolButton* vo2Toggle = m_vo2->addHeaderButton(QStringLiteral("Ver Carga..."));
    vo2Toggle->setObjectName(QStringLiteral("btVO2Ver"));
    for (QToolButton* toggle : {m_cargaToggle, inclineToggle, vo2Toggle})
        connect(toggle, &QToolButton::clicked, this,
                [this] { setToggleState(NextPanelToggleState(m_toggleState, m_treadmill)); });

    // The mean heart-rate panel stays hidden until setMeanHeartRateShown, and the load panel is
    // the one shown first.
    m_fcMed->hide();
    setToggleState(1);
}

void LivePanels::setMeanHeartRateShown(bool shown)
{
    m_meanShown = shown;
    m_fcMed->setVisible(shown);
    layoutPanels();
}

void LivePanels::setToggleState(int state)
{
    m_toggleState = state;
    m_carga->setVisible(state == 1);
    m_inclinacao->setVisible(state == 2);
    m_vo2->setVisible(state == 3);
}

void LivePanels::setTreadmill(bool treadmill)
{
    m_treadmill = treadmill;
    // With a treadmill the load panel's button leads to incline; the new text changes the button's
    // width, so the header items are placed again.
    m_cargaToggle->setText(treadmill ? QStringLiteral("Ver % Inclinação...") : QStringLiteral("Ver VO2..."));
    m_carga->placeHeaderItems();
}

void LivePanels::resizeEvent(QResizeEvent*)
{
    layoutPanels();
}

void LivePanels::layoutPanels()
{
    m_layout = ComputePanelLayout(height(), m_meanShown);
    const auto place = [this](ValuePanel* panel, int top) {
        panel->setGeometry(0, top, width(), m_layout.panelHeight);
        panel->setValueFontSize(m_layout.valueFontSize);
    };
    int top = 0;
    // Top-down order; FC Med sits between FC and % FC Máx. only while it is shown, so the panels
    // below it move up when it is hidden.
    QList<ValuePanel*> column{m_ve, m_veMed, m_fc};
    if (m_meanShown)
        column.append(m_fcMed);
    column.append(m_pfcMax);
    for (ValuePanel* panel : column) {
        place(panel, top);
        top += m_layout.panelHeight + m_layout.gap;
    }
    // The load, incline and VO2 panels share the last place.
    for (ValuePanel* panel : {m_carga, m_inclinacao, m_vo2})
        place(panel, top);
}
