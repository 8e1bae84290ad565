// The controls of the bench window, placed at fixed positions in its 1024 × 723 client area; only
// the traffic panel follows the window's size (see resizeEvent).
#include "kinprotocolo/captioneditor.h"
#include "kinprotocolo/frmprincipal.h"
#include "kinprotocolo/numberboxes.h"
#include "kinprotocolo/updownarrows.h"
#include "ui/fonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace bench {
namespace {

// Arial 11 px, the window's font. Each control gets it explicitly: the bold titles of the group
// boxes must not pass on to what they hold.
QFont BaseFont()
{
    return ui::ArialPixels(11, false); // bold set, so it is not taken from a bold parent
}

// Creates a W as a child of parent, so Qt's parent ownership deletes it with the window. It sets
// the base font, an object name only when one is given, and a geometry in the parent's
// coordinates. Because the font is set on each widget itself, a later bold font on a group box
// does not reach it.
template <typename W> W* Place(QWidget* parent, const char* name, const QRect& rect)
{
    auto* widget = new W(parent);
    widget->setFont(BaseFont());
    if (name)
        widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect);
    return widget;
}

// Same as the three-argument Place, then sets the text; it only compiles for widget types that
// have setText.
template <typename W> W* Place(QWidget* parent, const char* name, const QString& text, const QRect& rect)
{
    auto* widget = Place<W>(parent, name, rect);
    widget->setText(text);
    return widget;
}

// The alignment a caller passes is combined with vertical centring, so every caption sits in the
// middle of its rect's height; the default is left-aligned.
QLabel* Caption(QWidget* parent, const QString& text, const QRect& rect, Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = Place<QLabel>(parent, nullptr, text, rect);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// The title spans the panel's width as it is at this call, so the panel must already have its
// geometry; Panel gives it one through Place. The title is 16 px high at y 2 and made bold on its
// own font, not the panel's.
QLabel* PanelTitle(QWidget* panel, const QString& text)
{
    auto* title = Caption(panel, text, QRect(0, 2, panel->width(), 16), Qt::AlignHCenter);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    return title;
}

// A raised, styled frame used as a sub-panel inside a group box.
QFrame* Panel(QWidget* parent, const QRect& rect)
{
    auto* panel = Place<QFrame>(parent, nullptr, rect);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    return panel;
}

// The bold font is set on the box so its title is bold. The controls inside keep Arial 11 only
// because Place gives each one its own font.
QGroupBox* Group(QWidget* parent, const QString& title, const QRect& rect)
{
    auto* group = Place<QGroupBox>(parent, nullptr, rect);
    group->setTitle(title);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    return group;
}

// A read-only, right-aligned display field; callers such as cpDispositivo and cpAlarmeDescr
// override the alignment afterwards.
QLineEdit* ValueBox(QWidget* parent, const char* name, const QString& text, const QRect& rect)
{
    auto* box = Place<QLineEdit>(parent, name, text, rect);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QDoubleSpinBox* NumberBox(QWidget* parent, const char* name, const QRect& rect, double low, double high,
                          int decimals, double step, double value)
{
    auto* box = Place<DecimalBox>(parent, name, rect);
    box->setRange(low, high);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// The icon comes from the parent's style, so it matches the platform's standard pixmap for that
// role.
QToolButton* IconButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QRect& rect)
{
    auto* button = Place<QToolButton>(parent, name, rect);
    button->setIcon(parent->style()->standardIcon(icon));
    return button;
}

// A read-only, non-wrapping log view. It replaces the base font with 11 px Courier New; the
// Monospace style hint asks for a fixed-width substitute if that family is not installed.
QPlainTextEdit* Memo(QWidget* parent, const char* name, const QRect& rect)
{
    auto* memo = Place<QPlainTextEdit>(parent, name, rect);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    memo->setFont(font);
    return memo;
}

// The sensor indicator's lamp of one state.
QPixmap Lamp(const QColor& colour)
{
    // Draws a 20 px circle inset 2 px in a 24 px transparent pixmap, which leaves room for the 1.5
    // px outline. The outline uses the fill colour darkened by a factor of 160, so each lamp has a
    // darker rim of its own colour.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(160), 1.5));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2, 2, 20, 20));
    return pixmap;
}

} // namespace

// The window font is set before any child is built. The group boxes come first, then the two
// timers, which are children of the window and stop with it.
void TfrmPrincipal::buildLayout()
{
    setFont(BaseFont());
    buildComunicacao();
    buildIdentificacao();
    buildStartBlock();
    buildConfiguracao();
    buildMonitor();
    buildTrafego();

    Relogio = new QTimer(this);
    Relogio->setObjectName(QStringLiteral("Relogio"));
    // Fires ten times a second, although the clock field shows milliseconds.
    Relogio->setInterval(100);
    // Only the timer type is chosen here; no interval is set for this timer in buildLayout.
    tmIncliIntervalo = new QTimer(this);
    tmIncliIntervalo->setObjectName(QStringLiteral("tmIncliIntervalo"));
    // A coarse timer may fire 5 % early; the pause protects the incline motor.
    tmIncliIntervalo->setTimerType(Qt::PreciseTimer);
}

void TfrmPrincipal::buildComunicacao()
{
    // Left column, top: 240 px wide at x 8, the same x and width as the identification group and
    // the start block below it.
    QGroupBox* group = Group(this, QStringLiteral("Comunicação:"), QRect(8, 4, 240, 100));
    cpCOM = Place<QComboBox>(group, "cpCOM", QRect(8, 22, 150, 24));
    btAtualizarCOM = IconButton(group, "btAtualizarCOM", QStyle::SP_BrowserReload, QRect(162, 22, 26, 24));
    btAtualizarCOM->setToolTip(QStringLiteral("Atualizar Portas Seriais..."));
    btConectar = Place<QPushButton>(group, "btConectar", QStringLiteral("C&onectar"), QRect(8, 54, 180, 36));

    Caption(group, QStringLiteral("Sensor"), QRect(192, 22, 44, 16), Qt::AlignHCenter);
    const struct
    {
        const char* name;
        QColor colour;
        const char* hint;
    } lamps[] = {
        {"imSensorNaoEncontrada", Qt::red, "Interface não encontrada! Verifique a Comunicação."},
        {"imSensorRecebendo", Qt::green, "Interface encontrada! Recebendo dados..."},
        {"imSensorNaoRecebendo", Qt::yellow, "Interface encontrada! N?o recebendo dados..."},
        {"imSensorDesconectada", Qt::gray, "Interface desconectada!"},
    };
    // All four lamps share the rect (202, 42, 24, 24) and overlap; visibility decides which one
    // shows.
    for (const auto& lamp : lamps) {
        auto* picture = Place<QLabel>(group, lamp.name, QRect(202, 42, 24, 24));
        picture->setPixmap(Lamp(lamp.colour));
        picture->setToolTip(QString::fromUtf8(lamp.hint));
        // Nothing changes the indicator: it keeps the grey lamp of a disconnected interface.
        picture->setVisible(lamp.colour == Qt::gray);
    }
}

void TfrmPrincipal::buildIdentificacao()
{
    QGroupBox* group = Group(this, QStringLiteral("Identificação:"), QRect(8, 108, 240, 100));
    cpCodDisp = Place<QLineEdit>(group, "cpCodDisp", QRect(8, 24, 60, 24));
    btCodDisp = Place<QPushButton>(group, "btCodDisp", QStringLiteral("Co&dificar"), QRect(72, 22, 84, 28));
    // Codificar starts disabled.
    btCodDisp->setEnabled(false);
    btIdentificacao =
        Place<QPushButton>(group, "btIdentificacao", QStringLiteral("&Identificação"), QRect(8, 56, 148, 32));
    Caption(group, QStringLiteral("Dispositivo"), QRect(162, 22, 70, 16), Qt::AlignHCenter);
    // The ValueBox right alignment is replaced by centring, and the font is enlarged to bold 18 px
    // for the device number.
    cpDispositivo = ValueBox(group, "cpDispositivo", QStringLiteral("0"), QRect(166, 42, 62, 34));
    cpDispositivo->setAlignment(Qt::AlignCenter);
    QFont bold = cpDispositivo->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    cpDispositivo->setFont(bold);
}

void TfrmPrincipal::buildStartBlock()
{
    // The start button fills the left column below the identification group (y 216 to 260). Its
    // bold 16 px font is derived from the base font Place gave it.
    btIniciar = Place<QPushButton>(this, "btIniciar", QStringLiteral("Inici&ar"), QRect(8, 216, 240, 44));
    QFont big = btIniciar->font();
    big.setBold(true);
    big.setPixelSize(16);
    btIniciar->setFont(big);
    cbPararCom = Place<QCheckBox>(this, "cbPararCom", QStringLiteral("Parar com:"), QRect(12, 268, 90, 24));
    cpPararcom = Place<QLineEdit>(this, "cpPararcom", QRect(104, 268, 80, 24));
    // Each 9 in a Qt input mask is a required digit, giving three two-digit fields. The text is
    // set after the mask so it is entered through it.
    cpPararcom->setInputMask(QStringLiteral("99:99:99"));
    cpPararcom->setText(QStringLiteral("00:00:00"));
    // Four colon-separated fields, the last with three digits, in bold 20 px, centred and
    // read-only.
    cpRelogio = ValueBox(this, "cpRelogio", QStringLiteral("00:00:00:000"), QRect(8, 298, 240, 32));
    cpRelogio->setAlignment(Qt::AlignCenter);
    QFont clock = cpRelogio->font();
    clock.setBold(true);
    clock.setPixelSize(20);
    cpRelogio->setFont(clock);
}

// Four panels in a 760 px group. Reading (y 20–138) and relay (y 142–318) are stacked at x 8.
// Speed runs from x 194 to 554, and incline from 560 to 752, leaving 8 px at the right edge.
void TfrmPrincipal::buildConfiguracao()
{
    QGroupBox* group = Group(this, QStringLiteral("Configuração:"), QRect(256, 4, 760, 326));
    buildLeitura(Panel(group, QRect(8, 20, 180, 118)));
    buildRele(Panel(group, QRect(8, 142, 180, 176)));
    buildVelocidade(Panel(group, QRect(194, 20, 360, 298)));
    buildInclinacao(Panel(group, QRect(560, 20, 192, 298)));
}

void TfrmPrincipal::buildLeitura(QWidget* panel)
{
    PanelTitle(panel, QStringLiteral("Leitura"));
    // Automatic starts checked; the button group below makes the two modes exclusive.
    cpModoAutomatico =
        Place<QRadioButton>(panel, "cpModoAutomatico", QStringLiteral("Automático"), QRect(8, 22, 100, 22));
    cpModoAutomatico->setChecked(true);
    cpModoManual =
        Place<QRadioButton>(panel, "cpModoManual", QStringLiteral("Modo Manual"), QRect(8, 46, 100, 22));
    btLerManual = Place<QPushButton>(panel, "btLerManual", QStringLiteral("Ler"), QRect(112, 44, 58, 26));
    auto* modes = new QButtonGroup(panel);
    modes->addButton(cpModoAutomatico);
    modes->addButton(cpModoManual);
    // A check box's own text does not wrap. So the box has no text, and its caption is a
    // word-wrapping label beside it, two lines high.
    cbEnviarConfirmacao = Place<QCheckBox>(panel, "cbEnviarConfirmacao", QRect(8, 80, 18, 22));
    cbEnviarConfirmacao->setChecked(true);
    lbEnviarConfirmacao =
        Place<QLabel>(panel, "lbEnviarConfirmacao", QStringLiteral("Enviar Confirmação de Leitura"),
                      QRect(28, 76, 146, 30));
    lbEnviarConfirmacao->setWordWrap(true);
    // The window's eventFilter receives this label's events.
    lbEnviarConfirmacao->installEventFilter(this);
}

void TfrmPrincipal::buildRele(QWidget* panel)
{
    PanelTitle(panel, QStringLiteral("Rele"));
    cbReleAcionado =
        Place<QCheckBox>(panel, "cbReleAcionado", QStringLiteral("Acionado"), QRect(8, 22, 100, 22));
    rbReleInic =
        Place<QRadioButton>(panel, "rbReleInic", QStringLiteral("Inicialização"), QRect(8, 48, 100, 22));
    rbReleInic->setChecked(true);
    rbReleConfig =
        Place<QRadioButton>(panel, "rbReleConfig", QStringLiteral("Configuração"), QRect(8, 72, 100, 22));
    auto* modes = new QButtonGroup(panel);
    modes->addButton(rbReleInic);
    modes->addButton(rbReleConfig);
    btReleAcionar =
        Place<QPushButton>(panel, "btReleAcionar", QStringLiteral("Acionar"), QRect(108, 68, 64, 28));
    // The two relay-mode radios and Acionar start disabled; Acionado and the time box start
    // enabled.
    for (QWidget* control : {static_cast<QWidget*>(rbReleInic), static_cast<QWidget*>(rbReleConfig),
                             static_cast<QWidget*>(btReleAcionar)})
        control->setEnabled(false);
    Caption(panel, QStringLiteral("Tempo:"), QRect(8, 108, 44, 24));
    // 0 to 5000 in steps of 0.1, with one decimal.
    cpReleTempo = NumberBox(panel, "cpReleTempo", QRect(56, 108, 90, 24), 0, 5000, 1, 0.1, 0);
}

void TfrmPrincipal::buildVelocidade(QWidget* panel)
{
    PanelTitle(panel, QStringLiteral("Velocidade"));
    btVelocParar = Place<QPushButton>(panel, "btVelocParar", QStringLiteral("Parar"), QRect(272, 4, 80, 28));

    QGroupBox* divisions = Group(panel, QStringLiteral("DIVISÕES"), QRect(8, 34, 344, 60));
    // The initial texts of the three unit fields below agree with 4000 divided by each multiplier:
    // 4000/400 = 10, 4000/20 = 200 and 4000/100 = 40.
    cpDivisoes = Place<QLineEdit>(divisions, "cpDivisoes", QStringLiteral("4000"), QRect(120, 22, 84, 28));
    cpDivisoes->setAlignment(Qt::AlignRight);
    QFont big = cpDivisoes->font();
    big.setPixelSize(16);
    big.setBold(true);
    cpDivisoes->setFont(big);
    // The arrows sit directly right of the divisions field (x 206, after 120 + 84 = 204).
    udDivisoes = Place<UpDownArrows>(divisions, "udDivisoes", QRect(206, 22, 18, 28));

    const struct
    {
        const char* mult;
        double multiplier;
        const char* label;
        const char* labelEdit;
        const char* caption;
        const char* value;
        const char* text;
        const char* arrows;
    } units[] = {
        {"cpVMult", 400, "lbV", "cplbV", "V", "cpV", "10,0000", "udV"},
        {"cpHzMult", 20, "lbHz", "cplbHz", "Hz", "cpHz", "200,0000", "udHz"},
        {"cpKmhMult", 100, "lbKmh", "cplbKmh", "Km/h", "cpKmh", "40,0000", "udKmh"},
    };
    // Three boxes 112 px wide at x = 8 + i·116, i.e. 8, 124 and 240. The last ends at 352, inside
    // the 360 px panel. Index i ties cpMult, lbUnit, cplbUnit, cpUnit and udUnit to the same unit.
    for (std::size_t i = 0; i < std::size(units); ++i) {
        const auto& unit = units[i];
        QGroupBox* box = Group(panel, QString(), QRect(8 + int(i) * 116, 100, 112, 190));
        Caption(box, QStringLiteral("Multiplicador"), QRect(6, 8, 100, 16), Qt::AlignHCenter);
        // Multiplier from 0.1 to 999.99999 with five decimals; initial 400, 20 or 100.
        cpMult[i] = NumberBox(box, unit.mult, QRect(6, 26, 100, 24), 0.1, 999.99999, 5, 1, unit.multiplier);
        lbUnit[i] = Place<QLabel>(box, unit.label, QString::fromLatin1(unit.caption), QRect(6, 74, 100, 36));
        lbUnit[i]->setAlignment(Qt::AlignCenter);
        QFont caption = lbUnit[i]->font();
        caption.setPixelSize(22);
        caption.setBold(true);
        lbUnit[i]->setFont(caption);
        // The edit lies over the caption's area (y 78–106 inside the label's 74–110) and is paired
        // with it by a CaptionEditor.
        cplbUnit[i] = Place<QLineEdit>(box, unit.labelEdit, QRect(6, 78, 100, 28));
        new CaptionEditor(lbUnit[i], cplbUnit[i]);
        // Values are written with a comma as the decimal separator, four decimals.
        cpUnit[i] = Place<QLineEdit>(box, unit.value, QString::fromLatin1(unit.text), QRect(6, 140, 80, 28));
        cpUnit[i]->setAlignment(Qt::AlignRight);
        udUnit[i] = Place<UpDownArrows>(box, unit.arrows, QRect(88, 140, 18, 28));
    }
}

void TfrmPrincipal::buildInclinacao(QWidget* panel)
{
    PanelTitle(panel, QStringLiteral("Inclinação"));
    Caption(panel, QStringLiteral("Intervalo Inclin.:"), QRect(8, 26, 96, 24));
    cpIncliIntervalo = NumberBox(panel, "cpIncliIntervalo", QRect(106, 26, 78, 24), 0, 3600, 1, 0.1, 0);

    // Builds one target row at height y: a radio carrying its incline command as the dynamic "tag"
    // property, an untexted check box, and a ±999999.9999 box with four decimals. The three
    // widgets are returned through the reference arguments.
    const auto target = [&](const char* radio, const QString& caption, int tag, const char* check,
                            const char* box, int y, QRadioButton*& rb, QCheckBox*& cb, QDoubleSpinBox*& cp) {
        rb = Place<QRadioButton>(panel, radio, caption, QRect(8, y, 80, 24));
        rb->setProperty("tag", tag);
        cb = Place<QCheckBox>(panel, check, QRect(88, y, 18, 24));
        cp = NumberBox(panel, box, QRect(106, y, 78, 24), -999999.9999, 999999.9999, 4, 1, 0);
    };
    target("rbIncliSobe", QStringLiteral("Sobe até:"), InclineUp, "cbIncliSobe", "cpIncliSobe", 60,
           rbIncliSobe, cbIncliSobe, cpIncliSobe);
    target("rbIncliDesce", QStringLiteral("Desce até:"), InclineDown, "cbIncliDesce", "cpIncliDesce", 90,
           rbIncliDesce, cbIncliDesce, cpIncliDesce);
    rbIncliDesliga =
        Place<QRadioButton>(panel, "rbIncliDesliga", QStringLiteral("Desliga"), QRect(8, 120, 80, 24));
    // Stored as an int, the same type the other two radios get through target's int parameter.
    rbIncliDesliga->setProperty("tag", int(InclineOff));
    rbIncliDesliga->setChecked(true);
    btIncliParar =
        Place<QPushButton>(panel, "btIncliParar", QStringLiteral("Parar"), QRect(106, 118, 78, 28));
    // Groups the three command radios as one exclusive set. Desliga is checked first.
    auto* commands = new QButtonGroup(panel);
    for (QRadioButton* button : {rbIncliSobe, rbIncliDesce, rbIncliDesliga})
        commands->addButton(button);

    // S2 and Potenciômetro have no button group. Being the only radios in this frame, Qt's
    // auto-exclusivity still makes them alternatives, with S2 checked.
    auto* source = Panel(panel, QRect(8, 160, 176, 34));
    rbIncliS2 = Place<QRadioButton>(source, "rbIncliS2", QStringLiteral("S2"), QRect(8, 5, 50, 24));
    rbIncliS2->setChecked(true);
    rbIncliPot =
        Place<QRadioButton>(source, "rbIncliPot", QStringLiteral("Potenciômetro"), QRect(60, 5, 110, 24));

    Caption(panel, QStringLiteral("Vel. do Motor de Inclinação:"), QRect(8, 206, 176, 18));
    // 0 to 255, the range of one byte; range before value, initial 100.
    cpIncliVelMotor = Place<WholeNumberBox>(panel, "cpIncliVelMotor", QRect(8, 228, 78, 24));
    cpIncliVelMotor->setRange(0, 255);
    cpIncliVelMotor->setValue(100);
    cpIncliVelMotor->setAlignment(Qt::AlignRight);
}

void TfrmPrincipal::buildMonitor()
{
    QGroupBox* group = Group(this, QStringLiteral("Monitor:"), QRect(8, 334, 1008, 210));
    Caption(group, QStringLiteral("Multiplicador"), QRect(226, 16, 90, 16), Qt::AlignHCenter);

    // Places an optional 30 px prefix caption, then a description label ending at x 146. With
    // "(S1) " the label starts at 38 and is 108 wide; without a prefix it starts at 8 and is 138
    // wide. The label is both assigned through the reference and returned.
    const auto row = [&](int y, const QString& prefix, const char* descName, const QString& desc,
                         QLabel*& label) {
        int x = 8;
        if (!prefix.isEmpty()) {
            Caption(group, prefix, QRect(x, y, 30, 24));
            x += 30;
        }
        label = Place<QLabel>(group, descName, desc, QRect(x, y, 146 - x, 24));
        return label;
    };
    QLabel* potenciometro = nullptr;
    QLabel* alarme = nullptr;
    row(34, QStringLiteral("(S1) "), "lbS1Desc", QStringLiteral("Vel. Motor:"), lbS1Desc);
    row(62, QStringLiteral("(S2) "), "lbS2Desc", QStringLiteral("Pos. Inclinação:"), lbS2Desc);
    // The potentiometer and alarm labels are kept only in locals; no member points to them.
    row(90, QString(), "lbPotenciometro", QStringLiteral("Potenciometro:"), potenciometro);
    row(118, QString(), "lbAlarme", QStringLiteral("Alarme:"), alarme);
    // The editors take the labels' geometry, so each lies exactly over its description.
    cplbS1Desc = Place<QLineEdit>(group, "cplbS1Desc", lbS1Desc->geometry());
    cplbS2Desc = Place<QLineEdit>(group, "cplbS2Desc", lbS2Desc->geometry());
    new CaptionEditor(lbS1Desc, cplbS1Desc);
    new CaptionEditor(lbS2Desc, cplbS2Desc);

    // Columns: read-only value at x 150, multiplier at 226, third value at 320, Zerar at 414. Rows
    // are 28 px apart from y 34.
    cpS1_a = ValueBox(group, "cpS1_a", QStringLiteral("0"), QRect(150, 34, 72, 24));
    cpS2_a = ValueBox(group, "cpS2_a", QStringLiteral("0"), QRect(150, 62, 72, 24));
    cpPotenciometro_a = ValueBox(group, "cpPotenciometro_a", QStringLiteral("0"), QRect(150, 90, 72, 24));
    cpAlarme_a = ValueBox(group, "cpAlarme_a", QStringLiteral("0"), QRect(150, 118, 72, 24));
    cpS1_b = NumberBox(group, "cpS1_b", QRect(226, 34, 90, 24), 0, 9999.9999, 4, 1, 1);
    cpS2_b = NumberBox(group, "cpS2_b", QRect(226, 62, 90, 24), 0, 9999.9999, 4, 1, 1);
    cpPotenciometro_b = NumberBox(group, "cpPotenciometro_b", QRect(226, 90, 90, 24), 0, 9999.9999, 4, 1, 1);
    cpS1_c = ValueBox(group, "cpS1_c", QStringLiteral("0,0000"), QRect(320, 34, 90, 24));
    cpS2_c = ValueBox(group, "cpS2_c", QStringLiteral("0,0000"), QRect(320, 62, 90, 24));
    cpPotenciometro_c =
        ValueBox(group, "cpPotenciometro_c", QStringLiteral("0,0000"), QRect(320, 90, 90, 24));
    btS1Zerar = Place<QPushButton>(group, "btS1Zerar", QStringLiteral("Zerar"), QRect(414, 34, 52, 24));
    btS2Zerar = Place<QPushButton>(group, "btS2Zerar", QStringLiteral("Zerar"), QRect(414, 62, 52, 24));
    btPotenciometroZerar =
        Place<QPushButton>(group, "btPotenciometroZerar", QStringLiteral("Zerar"), QRect(414, 90, 52, 24));
    cpAlarmeDescr = ValueBox(group, "cpAlarmeDescr", QString(), QRect(226, 118, 184, 24));
    cpAlarmeDescr->setAlignment(Qt::AlignLeft);
    btAlarmeUp = Place<QPushButton>(group, "btAlarmeUp", QRect(414, 118, 24, 24));
    btAlarmeUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btAlarmeDown = Place<QPushButton>(group, "btAlarmeDown", QRect(442, 118, 24, 24));
    btAlarmeDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // Both buttons start disabled, i.e. unlit; enabling one turns it red through its style sheet.
    for (QPushButton* lamp : {btAlarmeUp, btAlarmeDown}) {
        // A lit lamp is an enabled button.
        lamp->setStyleSheet(QStringLiteral("QPushButton:enabled { background-color: red; }"));
        lamp->setEnabled(false);
    }

    cpS1Cont = Place<QLabel>(group, "cpS1Cont", QStringLiteral("Pulsos: 0"), QRect(150, 150, 150, 22));
    cpS1ContMin =
        Place<QLabel>(group, "cpS1ContMin", QStringLiteral("Pulsos/min: 0"), QRect(306, 150, 160, 22));
    for (QLabel* count : {cpS1Cont, cpS1ContMin}) {
        QFont bold = count->font();
        bold.setBold(true);
        bold.setPixelSize(13);
        count->setFont(bold);
    }

    Caption(group, QStringLiteral("(S3) "), QRect(478, 34, 30, 24));
    // Pulse boxes 98 px apart from x 508. Pulse p fills cpS3[2p] (BAIXO, name ending B) and
    // cpS3[2p+1] (ALTO, name ending A). For example, pulse 0 gives cpS3[0] "cpS3_P1B" and cpS3[1]
    // "cpS3_P1A". The Latin-1 byte arrays outlive each Place call because they last for the whole
    // iteration.
    for (int pulse = 0; pulse < S3WidthCount / 2; ++pulse) {
        QGroupBox* box =
            Group(group, QStringLiteral("PULSO %1").arg(pulse + 1), QRect(508 + pulse * 98, 16, 94, 70));
        Caption(box, QStringLiteral("BAIXO"), QRect(4, 18, 40, 22));
        Caption(box, QStringLiteral("ALTO"), QRect(4, 42, 40, 22));
        const QByteArray low = QStringLiteral("cpS3_P%1B").arg(pulse + 1).toLatin1();
        const QByteArray high = QStringLiteral("cpS3_P%1A").arg(pulse + 1).toLatin1();
        cpS3[std::size_t(2 * pulse)] =
            ValueBox(box, low.constData(), QStringLiteral("0"), QRect(44, 18, 46, 22));
        cpS3[std::size_t(2 * pulse + 1)] =
            ValueBox(box, high.constData(), QStringLiteral("0"), QRect(44, 42, 46, 22));
    }
    cpExibirTrafegoS3 = Place<QCheckBox>(group, "cpExibirTrafegoS3", QStringLiteral("E&xibir Tráfego"),
                                         QRect(508, 92, 110, 24));
    btLimparS3 = IconButton(group, "btLimparS3", QStyle::SP_DialogResetButton, QRect(622, 92, 26, 24));
    btSalvarS3 = IconButton(group, "btSalvarS3", QStyle::SP_DialogSaveButton, QRect(652, 92, 26, 24));
    // Clear and save of the S3 log start disabled.
    btLimparS3->setEnabled(false);
    btSalvarS3->setEnabled(false);
    cpTrafegoS3Log = Memo(group, "cpTrafegoS3Log", QRect(508, 120, 490, 82));
}

void TfrmPrincipal::buildTrafego()
{
    // 1008 px wide from y 548 to 715, within the 723 px client area. This is the panel that
    // resizeEvent adjusts.
    pnTrafego = Place<QFrame>(this, "pnTrafego", QRect(8, 548, 1008, 167));
    pnTrafego->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    lbTrafego =
        Place<QLabel>(pnTrafego, "lbTrafego", QStringLiteral("Tráfego de Dados"), QRect(0, 4, 99, 18));
    QFont bold = lbTrafego->font();
    bold.setBold(true);
    lbTrafego->setFont(bold);
    cpExibirTrafego = Place<QCheckBox>(pnTrafego, "cpExibirTrafego", QStringLiteral("E&xibir Tráfego"),
                                       QRect(6, 2, 110, 22));
    btLimparTrafego =
        IconButton(pnTrafego, "btLimparTrafego", QStyle::SP_DialogResetButton, QRect(120, 2, 26, 22));
    btSalvarTrafego =
        IconButton(pnTrafego, "btSalvarTrafego", QStyle::SP_DialogSaveButton, QRect(150, 2, 26, 22));
    btLimparTrafego->setEnabled(false);
    btSalvarTrafego->setEnabled(false);
    // Right-aligned text; it is placed at x 0, like lbTrafego and the two captions below.
    cpLeituraCont =
        Place<QLabel>(pnTrafego, "cpLeituraCont", QStringLiteral("Leituras: 0"), QRect(0, 4, 130, 18));
    cpLeituraCont->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbDadosEnviados = Caption(pnTrafego, QStringLiteral("Dados Enviados"), QRect(0, 24, 96, 16));
    lbDadosRecebidos = Caption(pnTrafego, QStringLiteral("Dados Recebidos"), QRect(0, 24, 96, 16));
    // The two memos split the panel: sent from x 4 to 500, received from 502 to 1006.
    cpTrafegoDadosEnviados = Memo(pnTrafego, "cpTrafegoDadosEnviados", QRect(4, 40, 496, 120));
    cpTrafegoDadosRecebidos = Memo(pnTrafego, "cpTrafegoDadosRecebidos", QRect(502, 40, 504, 120));
}

} // namespace bench
