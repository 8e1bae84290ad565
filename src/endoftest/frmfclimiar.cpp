#include "endoftest/frmfclimiar.h"

#include "endoftest/thresholdrules.h"
#include "endoftest/thresholdtable.h"
#include "graphs/drawgraph.h"
#include "graphs/graphsetups.h"
#include "ui/centeronmain.h"
#include "ui/fonts.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

constexpr QSize ClientSize{920, 504};
constexpr QSize TableSize{329, 302};
constexpr QSize GraphSize{569, 302};
constexpr int TitleRowHeight = 30;
constexpr int TopPanelHeight = 50;
constexpr int TableStripHeight = 34;
constexpr int ObservationStripHeight = 44;

const QString pickHint = QStringLiteral(
    "Clique com o mouse sobre o gráfico para definir a Frequência Cardíaca do Limiar Anaeróbio\n"
    "Pelo teclado: Enter numa linha da tabela define a FC Limiar escolhida; no gráfico, as "
    "setas (e Page Up, Page Down, Home, End) movem o ponteiro e Enter define.");

const QString editModePick =
    QStringLiteral("Para selecionar a FC Limiar os dados da Avaliação (tabela ao lado) "
                   "não devem estar em modo de Edição!\rSalve ou Cancele as Alterações");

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
    GraphPicture(const QImage& picture, QWidget* parent) : QWidget(parent), m_picture(picture)
    {
        setMouseTracking(true);
        setFixedSize(GraphSize);
        setFocusPolicy(Qt::StrongFocus);
        ui::KeepEnter(this);
    }

    std::function<void(int x)> pointed;
    std::function<void()> clicked;
    std::function<void()> focused;
    // A key other than Enter; true when it moved the pointer.
    std::function<bool(int key)> keyed;

    // Where the pointed sample lies, drawn while the graph has the focus; -1 for nowhere.
    void setPointer(int x)
    {
        m_pointer = x;
        update();
    }

    // The marks between the plot's top and bottom.
    void setMarks(QList<GraphMark> marks, int top, int bottom)
    {
        m_marks = std::move(marks);
        m_top = top;
        m_bottom = bottom;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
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
            captionTop += box.height() + 4;
        }
        if (hasFocus()) {
            if (m_pointer >= 0) {
                painter.setPen(QPen(PointerColour, 1));
                painter.drawLine(m_pointer, m_top, m_pointer, m_bottom);
            }
            painter.setPen(QPen(PointerColour, 1, Qt::DotLine));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            clicked();
        else if (!keyed(event->key()))
            QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        focused();
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override { pointed(event->position().toPoint().x()); }
    // The pointer's place is taken again at the press, so a click picks what lies under it.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            pointed(event->position().toPoint().x());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            clicked();
    }

private:
    static constexpr QColor MarkColour{0, 128, 0};
    static constexpr QColor PointerColour{0, 0, 0};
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
    TwoLineHeader(QStringList first, QStringList second, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), m_first(std::move(first)), m_second(std::move(second))
    {
        setFixedHeight(TitleRowHeight);
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        painter->save();
        QHeaderView::paintSection(painter, rect, section); // the frame; its own caption is empty
        painter->restore();
        painter->save();
        painter->setPen(palette().color(QPalette::ButtonText));
        const QFontMetrics metrics(font());
        const auto line = [&](const QString& text, int y) {
            const int x = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
            painter->drawText(x, rect.top() + y + metrics.ascent(), text);
        };
        line(m_first.value(section), 2);
        line(m_second.value(section), 15);
        painter->restore();
    }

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
                          const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == ThresholdTable::FC) {
            editor->setValidator(new QIntValidator(0, 999, editor));
            editor->setMaxLength(3);
        } else {
            ui::MakeNumberField(editor);
        }
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        if (!model->setData(index, text, Qt::EditRole))
            ui::ShowError(QStringLiteral("'%1' não é um valor válido.").arg(text), editor->window());
    }
};

// The table's keys: Delete and Insert do nothing, Return picks the row (enterPicks, true when it
// did) or, while the table is edited, moves down as the arrow does, and Down or Tab on the last row
// are swallowed, so that no row is ever appended.
class TableKeys : public QObject
{
public:
    TableKeys(QTableView* grid, const ThresholdTable* table, std::function<bool()> enterPicks)
        : QObject(grid), m_grid(grid), m_table(table), m_enterPicks(std::move(enterPicks))
    {
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_grid || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool onLastRow = m_grid->currentIndex().row() >= m_table->loadedRows() - 1;
        switch (key) {
        case Qt::Key_Delete:
        case Qt::Key_Insert:
            return true;
        case Qt::Key_Down:
        case Qt::Key_Tab:
            return onLastRow;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (m_enterPicks())
                return true;
            if (!onLastRow) {
                const QModelIndex current = m_grid->currentIndex();
                m_grid->setCurrentIndex(current.sibling(current.row() + 1, current.column()));
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    QTableView* m_grid;
    const ThresholdTable* m_table;
    std::function<bool()> m_enterPicks;
};

QPushButton* MakeButton(const QString& caption, const char* name, const QString& hint = {},
                        const char* picture = nullptr)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    if (picture)
        button->setIcon(ui::Picture(QLatin1String(picture)));
    return button;
}

QLabel* MakePicture(const char* picture, int size, const QString& hint = {})
{
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(picture));
    label->setPixmap(ui::Picture(QLatin1String(picture))
                         .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setToolTip(hint);
    return label;
}

// A small read-only box that shows a heart rate.
QLineEdit* MakeHeartRateBox(const char* name)
{
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setFixedWidth(40);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// A strip of the dialog with its picture behind and its controls in one row.
std::pair<QWidget*, QHBoxLayout*> Strip(const char* picture, int height)
{
    auto* strip = new ui::PicturePanel(QLatin1String(picture));
    strip->setFixedHeight(height);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 2, 8, 2);
    return {strip, row};
}

// Clicking a box chooses its threshold.
class BoxChoosesRadio : public QObject
{
public:
    BoxChoosesRadio(QLineEdit* box, QRadioButton* radio) : QObject(box), m_radio(radio)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_radio->setChecked(true);
        return false;
    }

private:
    QRadioButton* m_radio;
};

} // namespace

TfrmFCLimiar::TfrmFCLimiar(TDados& dados, const TProtocolo& protocolo, int samplingPeriod, QWidget* parent)
    : QDialog(parent), m_dados(dados), m_protocolo(protocolo), m_samplingPeriod(samplingPeriod),
      m_graph(std::make_unique<TGrafico>()), m_table(new ThresholdTable(this))
{
    setObjectName(QStringLiteral("frmFCLimiar"));
    setWindowTitle(QStringLiteral("Frequência Cardíaca do Limiar Anaeróbio"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    ui::ApplyWindowLook(this);
    buildControls();
    setFixedSize(ClientSize);
    ui::InstallEnterMovesOn(this);

    PreencherTabela();
    suggest();
    DesenharGrafico();
    cpObs->setPlainText(m_dados.Observacao);
}

TfrmFCLimiar::~TfrmFCLimiar() = default;

void TfrmFCLimiar::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(2);
    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Frequência Cardíaca do Limiar Anaeróbio")));
    layout->addWidget(buildTopPanel());

    dbInfo = new QTableView;
    dbInfo->setObjectName(QStringLiteral("dbInfo"));
    dbInfo->setHorizontalHeader(
        new TwoLineHeader({QStringLiteral("Seq."), QStringLiteral("Carga"), QStringLiteral("Inclinação"),
                           QStringLiteral("VE"), QStringLiteral("FC")},
                          {QString(), m_protocolo.UnidCarga, QStringLiteral("(%)"), QStringLiteral("(l/min)"),
                           QStringLiteral("(bpm)")},
                          dbInfo));
    dbInfo->setModel(m_table);
    dbInfo->setItemDelegate(new CellDelegate(dbInfo));
    dbInfo->verticalHeader()->hide();
    dbInfo->verticalHeader()->setDefaultSectionSize(18);
    dbInfo->setFixedSize(TableSize);
    dbInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (const auto& [column, width] : {std::pair{ThresholdTable::Seq, 54},
                                        {ThresholdTable::Carga, 58},
                                        {ThresholdTable::Inclinacao, 68},
                                        {ThresholdTable::VE, 58}})
        dbInfo->setColumnWidth(column, width);
    dbInfo->horizontalHeader()->setMinimumSectionSize(20);
    dbInfo->horizontalHeader()->setSectionResizeMode(ThresholdTable::FC, QHeaderView::Stretch);
    new TableKeys(dbInfo, m_table, [this] {
        if (m_editMode)
            return false;
        pickFromRow();
        return true;
    });
    connect(dbInfo, &QTableView::doubleClicked, this, &TfrmFCLimiar::pickFromRow);

    auto* graph = new GraphPicture(m_picture, this);
    graph->setObjectName(QStringLiteral("imGfc"));
    graph->pointed = [this](int x) { pointAt(x); };
    graph->clicked = [this] { pickFromGraph(); };
    graph->keyed = [this](int key) { return movePointer(key); };
    graph->focused = [this] { pointerToTable(); };
    imGfc = graph;

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(8, 0, 8, 0);
    middle->setSpacing(6);
    middle->addWidget(dbInfo);
    middle->addWidget(imGfc);
    layout->addLayout(middle);
    layout->addWidget(buildTableStrip());
    layout->addWidget(buildObservationStrip());

    btConfirmar = MakeButton(QStringLiteral("&Confirmar"), "btConfirmar");
    btCancelar = MakeButton(QStringLiteral("C&ancelar"), "btCancelar");
    connect(btConfirmar, &QPushButton::clicked, this, &TfrmFCLimiar::confirmar);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmFCLimiar::cancelar);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch();
    buttons->addWidget(btConfirmar);
    buttons->addWidget(btCancelar);
    layout->addLayout(buttons);
    setEditMode(false);
}

QWidget* TfrmFCLimiar::buildTopPanel()
{
    auto* panel = new ui::PicturePanel(QStringLiteral("imFrmFCLimiar"));
    panel->setFixedHeight(TopPanelHeight);
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(12, 2, 12, 2);
    rows->setSpacing(0);
    auto* prompt = new QLabel(QStringLiteral("Informe as Frequências Cardíacas do Limiar Anaeróbio:"));
    prompt->setFont(ui::ArialPixels(12, true));
    rows->addWidget(prompt);
    auto* row = new QHBoxLayout;
    rows->addLayout(row);

    rbFCLimiar1 = new QRadioButton(QStringLiteral("FC Limiar 1"));
    rbFCLimiar1->setObjectName(QStringLiteral("rbFCLimiar1"));
    rbFCLimiar2 = new QRadioButton(QStringLiteral("FC Limiar 2"));
    rbFCLimiar2->setObjectName(QStringLiteral("rbFCLimiar2"));
    cpFCLimiar1 = MakeHeartRateBox("cpFCLimiar1");
    cpFCLimiar2 = MakeHeartRateBox("cpFCLimiar2");
    rbFCLimiar1->setChecked(true);
    for (const auto& [radio, box] : {std::pair{rbFCLimiar1, cpFCLimiar1}, {rbFCLimiar2, cpFCLimiar2}}) {
        new BoxChoosesRadio(box, radio);
        connect(radio, &QRadioButton::toggled, box, [box = box](bool on) {
            if (on)
                box->setFocus();
        });
        row->addWidget(radio);
        row->addWidget(box);
        row->addSpacing(10);
    }
    btSugerir = MakeButton(QStringLiteral("&Sugerir"), "btSugerir");
    connect(btSugerir, &QPushButton::clicked, this, &TfrmFCLimiar::sugerir);
    row->addWidget(btSugerir);
    row->addStretch();

    // Their own group, apart from the thresholds' radio buttons.
    auto* curve = new QWidget;
    auto* curveRow = new QHBoxLayout(curve);
    curveRow->setContentsMargins(0, 0, 0, 0);
    rbVE = new QRadioButton(QStringLiteral("VE (l/min)"));
    rbVE->setObjectName(QStringLiteral("rbVE"));
    rbVE4 = new QRadioButton(QStringLiteral("VE4"));
    rbVE4->setObjectName(QStringLiteral("rbVE4"));
    rbVE->setChecked(true);
    cbExibirFC = new QCheckBox(QStringLiteral("Exibir gráfico da FC"));
    cbExibirFC->setObjectName(QStringLiteral("cbExibirFC"));
    curveRow->addWidget(rbVE);
    curveRow->addWidget(rbVE4);
    curveRow->addSpacing(10);
    curveRow->addWidget(cbExibirFC);
    row->addWidget(curve);
    connect(rbVE, &QRadioButton::toggled, this, &TfrmFCLimiar::DesenharGrafico);
    connect(cbExibirFC, &QCheckBox::toggled, this, &TfrmFCLimiar::DesenharGrafico);
    return panel;
}

QWidget* TfrmFCLimiar::buildTableStrip()
{
    auto [strip, row] = Strip("imFCLimiarLinha", TableStripHeight);
    btEditarTabela = MakeButton(QStringLiteral("Editar Tabela"), "btEditarTabela",
                                QStringLiteral("Permite editar os valores da Tabela..."), "imDocumentEdit");
    btSalvarDados = MakeButton(QStringLiteral("Salvar"), "btSalvarDados",
                               QStringLiteral("Salva alterações na Tabela..."), "imBtnDocumentSave");
    btCancelarDados = MakeButton(QStringLiteral("Cancelar"), "btCancelarDados",
                                 QStringLiteral("Cancela alterações feitas na Tabela..."), "imDialogCancel");
    btExcluirRegistros = MakeButton(
        QStringLiteral("Excluir Registros"), "btExcluirRegistros",
        QStringLiteral("Exclui os últimos Registros a partir da linha selecionada..."), "imDocumentClose");
    connect(btEditarTabela, &QPushButton::clicked, this, &TfrmFCLimiar::editarTabela);
    connect(btSalvarDados, &QPushButton::clicked, this, &TfrmFCLimiar::salvarDados);
    connect(btCancelarDados, &QPushButton::clicked, this, &TfrmFCLimiar::cancelarDados);
    connect(btExcluirRegistros, &QPushButton::clicked, this, &TfrmFCLimiar::excluirRegistros);
    for (QPushButton* button : {btEditarTabela, btSalvarDados, btCancelarDados, btExcluirRegistros})
        row->addWidget(button);
    row->addStretch();

    row->addWidget(MakePicture("imFC", 20));
    row->addWidget(new QLabel(QStringLiteral("Frequência Cardíaca:")));
    cpFCGrafico = MakeHeartRateBox("cpFCGrafico");
    cpFCGrafico->setText(QStringLiteral("000"));
    cpFCGrafico->setFocusPolicy(Qt::NoFocus);
    row->addWidget(cpFCGrafico);
    row->addSpacing(8);
    row->addWidget(MakePicture("imTip", 20, pickHint));
    return strip;
}

QWidget* TfrmFCLimiar::buildObservationStrip()
{
    auto [strip, row] = Strip("imFCLimiarObsLinha", ObservationStripHeight);
    auto* label = new QLabel(QStringLiteral("Observações"));
    label->setFont(ui::ArialPixels(12, true));
    row->addWidget(label, 0, Qt::AlignTop);
    cpObs = new QPlainTextEdit;
    cpObs->setObjectName(QStringLiteral("cpObs"));
    cpObs->setTabChangesFocus(true);
    row->addWidget(cpObs);
    return strip;
}

void TfrmFCLimiar::PrefillProposed()
{
    cpFCLimiar1->setText(ProposedLimiar1Text(m_dados.FCMaxAtingida));
    cpFCLimiar2->setText(ProposedLimiar2Text(m_dados.FCMaxAtingida));
}

void TfrmFCLimiar::PrefillStored()
{
    cpFCLimiar1->setText(QString::number(m_dados.FCLimiar1));
    cpFCLimiar2->setText(QString::number(m_dados.FCLimiar));
}

void TfrmFCLimiar::PreencherTabela()
{
    m_table->fill(m_dados, m_protocolo);
    if (m_table->rowCount() > 0)
        dbInfo->setCurrentIndex(m_table->index(0, 0));
}

void TfrmFCLimiar::GravarTabela()
{
    m_table->write(m_dados, m_protocolo);
    m_table->setLoadedRows(m_table->rowCount());
    const ClearedThresholds cleared = ClearThresholdsBeyond(m_dados, m_dados.NumAmostras);
    if (cleared.limiar1)
        cpFCLimiar1->clear();
    if (cleared.limiar2)
        cpFCLimiar2->clear();
    suggest();
}

void TfrmFCLimiar::DesenharGrafico()
{
    SetupThresholdGraph(*m_graph, rbVE4->isChecked(), cbExibirFC->isChecked());
    m_picture = WhiteBitmap(GraphSize);
    DrawGraph(m_picture, GraphMode::Live, m_dados, *m_graph, GraphOutput::Screen);
    showSuggestion();
    showPointer();
}

void TfrmFCLimiar::suggest()
{
    m_suggestion = SuggestThresholds(m_dados);
    btSugerir->setEnabled(m_suggestion && !m_editMode);
    btSugerir->setToolTip(m_suggestion
                              ? QStringLiteral("Preenche as duas FC Limiar com os limiares "
                                               "ventilatórios sugeridos (linhas tracejadas no gráfico)")
                              : QStringLiteral("A curva de VE não mostra limiares claros"));
}

void TfrmFCLimiar::showSuggestion()
{
    QList<GraphMark> marks;
    if (m_suggestion) {
        const auto mark = [&](const char* name, int sample) {
            const int x = GraphXOfSample(sample, *m_graph, m_samplingPeriod);
            if (x >= 0)
                marks.append({x, QStringLiteral("%1 %2 bpm")
                                     .arg(QLatin1String(name))
                                     .arg(PointedHeartRate(m_dados, sample))});
        };
        mark("LV1", m_suggestion->limiar1);
        mark("LV2", m_suggestion->limiar2);
    }
    static_cast<GraphPicture*>(imGfc)->setMarks(marks, m_graph->geometry.top, m_graph->geometry.plotBottom);
}

void TfrmFCLimiar::pointAt(int x)
{
    pointAtSample(SampleUnderPointer(x, *m_graph, m_samplingPeriod));
}

bool TfrmFCLimiar::movePointer(int key)
{
    const std::optional<int> next = PointerAfterKey(key, m_pointed, m_dados.NumAmostras, m_samplingPeriod);
    if (next)
        pointAtSample(*next);
    return next.has_value();
}

void TfrmFCLimiar::pointerToTable()
{
    // The keyboard starts from the table's row, which the pointer has followed while browsing.
    if (m_pointed < 1 || m_pointed > m_dados.NumAmostras) {
        const QModelIndex current = dbInfo->currentIndex();
        if (current.isValid() && current.row() < m_dados.NumAmostras)
            pointAtSample(current.row() + 1);
    }
}

void TfrmFCLimiar::showPointer()
{
    static_cast<GraphPicture*>(imGfc)->setPointer(GraphXOfSample(m_pointed, *m_graph, m_samplingPeriod));
}

void TfrmFCLimiar::pointAtSample(int n)
{
    m_pointed = n;
    showPointer();
    cpFCGrafico->setText(QString::number(PointedHeartRate(m_dados, n)));
    if (m_editMode || m_table->rowCount() == 0)
        return;
    const int row = std::clamp(n, 1, m_table->rowCount()) - 1;
    dbInfo->setCurrentIndex(
        m_table->index(row, dbInfo->currentIndex().isValid() ? dbInfo->currentIndex().column() : 0));
}

QLineEdit* TfrmFCLimiar::chosenBox() const
{
    return rbFCLimiar1->isChecked() ? cpFCLimiar1 : cpFCLimiar2;
}

void TfrmFCLimiar::pick(const QString& heartRate, int sample)
{
    setThreshold(rbFCLimiar1->isChecked(), heartRate, sample);
}

void TfrmFCLimiar::setThreshold(bool limiar1, const QString& heartRate, int sample)
{
    (limiar1 ? cpFCLimiar1 : cpFCLimiar2)->setText(heartRate);
    (limiar1 ? m_dados.FCLimiar1Amostra : m_dados.FCLimiarAmostra) = sample;
}

void TfrmFCLimiar::sugerir()
{
    if (!m_suggestion || m_editMode)
        return;
    setThreshold(true, QString::number(PointedHeartRate(m_dados, m_suggestion->limiar1)),
                 m_suggestion->limiar1);
    setThreshold(false, QString::number(PointedHeartRate(m_dados, m_suggestion->limiar2)),
                 m_suggestion->limiar2);
}

void TfrmFCLimiar::pickFromGraph()
{
    if (m_editMode) {
        ui::ShowError(editModePick, this);
        return;
    }
    const QModelIndex current = dbInfo->currentIndex();
    pick(cpFCGrafico->text(), current.isValid() ? current.row() + 1 : 0);
}

void TfrmFCLimiar::pickFromRow()
{
    const QModelIndex current = dbInfo->currentIndex();
    if (m_editMode || !current.isValid())
        return;
    pick(m_table->index(current.row(), ThresholdTable::FC).data().toString(), current.row() + 1);
}

void TfrmFCLimiar::setEditMode(bool on)
{
    m_editMode = on;
    m_table->setEditable(on);
    dbInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    dbInfo->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    dbInfo->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                               : QAbstractItemView::NoEditTriggers);
    btEditarTabela->setVisible(!on);
    btSalvarDados->setVisible(on);
    btCancelarDados->setVisible(on);
    btExcluirRegistros->setEnabled(on);
    // The suggestion belongs to the samples as saved, not to the edits under way.
    btSugerir->setEnabled(m_suggestion && !on);
    const QModelIndex current = dbInfo->currentIndex();
    dbInfo->clearSelection();
    if (current.isValid())
        dbInfo->setCurrentIndex(current);
}

void TfrmFCLimiar::commitOpenEditor()
{
    // As when the table loses the focus to a button: a cell being typed in keeps what was typed.
    if (QWidget* editor = dbInfo->indexWidget(dbInfo->currentIndex())) {
        emit dbInfo->itemDelegate()->commitData(editor);
        emit dbInfo->itemDelegate()->closeEditor(editor);
    }
}

void TfrmFCLimiar::editarTabela()
{
    setEditMode(true);
}

void TfrmFCLimiar::leaveEditMode()
{
    setEditMode(false);
    DesenharGrafico();
    if (m_table->rowCount() > 0)
        dbInfo->setCurrentIndex(m_table->index(0, 0));
}

void TfrmFCLimiar::salvarDados()
{
    commitOpenEditor();
    if (!ui::AskYesNo(QStringLiteral("Salvar alterações na Tabela?"), ui::MessageIcon::Question, this))
        return;
    GravarTabela();
    leaveEditMode();
}

void TfrmFCLimiar::cancelarDados()
{
    if (!ui::AskYesNo(QStringLiteral("Cancelar alterações na Tabela?"), ui::MessageIcon::Question, this))
        return;
    PreencherTabela();
    leaveEditMode();
}

void TfrmFCLimiar::excluirRegistros()
{
    commitOpenEditor();
    const QModelIndex current = dbInfo->currentIndex();
    if (m_table->rowCount() > 0 &&
        ui::AskYesNo(QStringLiteral("Confirma a exclusão?"), ui::MessageIcon::Question, this) &&
        current.isValid())
        m_table->removeFrom(current.row());
    // Whatever the answer, the pending edits go into the evaluation.
    GravarTabela();
    DesenharGrafico();
}

void TfrmFCLimiar::confirmar()
{
    commitOpenEditor();
    if (m_editMode)
        salvarDados();
    bool anyZero = false;
    for (int r = 0; r < m_table->rowCount() && !anyZero; ++r)
        anyZero = m_table->row(r).fc == 0;
    const ThresholdCheck check = CheckThresholds(cpFCLimiar1->text(), cpFCLimiar2->text(), anyZero);
    for (const QString& error : check.errors)
        ui::ShowError(error, this);
    if (check.focus == ThresholdCheck::Focus::Limiar1)
        cpFCLimiar1->setFocus();
    else if (check.focus == ThresholdCheck::Focus::Limiar2)
        cpFCLimiar2->setFocus();
    if (!check.valid())
        return;
    if (!ui::AskYesNo(QStringLiteral("Salvar Avaliação?"), ui::MessageIcon::Question, this))
        return;
    m_dados.FCLimiar1 = static_cast<qint16>(ThresholdValue(cpFCLimiar1->text()));
    m_dados.FCLimiar = static_cast<qint16>(ThresholdValue(cpFCLimiar2->text()));
    m_dados.Observacao = cpObs->toPlainText();
    m_closeAllowed = true;
    accept();
}

void TfrmFCLimiar::cancelar()
{
    if (!ui::AskYesNo(QStringLiteral("Cancelar Avaliação?"), ui::MessageIcon::Question, this,
                      ui::MessageButton::No))
        return;
    m_closeAllowed = true;
    QDialog::reject();
}

void TfrmFCLimiar::reject()
{
    if (m_closeAllowed)
        QDialog::reject();
}

void TfrmFCLimiar::closeEvent(QCloseEvent* event)
{
    if (m_closeAllowed)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

bool DetermineThresholdsAfterTest(TDados& dados, const TProtocolo& protocolo, int samplingPeriod,
                                  QWidget* parent)
{
    TfrmFCLimiar dialog(dados, protocolo, samplingPeriod, parent);
    dialog.PrefillProposed();
    ui::CenterOnMain(&dialog);
    return dialog.exec() == QDialog::Accepted;
}
