/*
 * Builds and runs the threshold dialog. The sample table (ThresholdTable shown in dbInfo) and the
 * drawn graph (m_picture shown by imGfc) share one pointer, m_pointed. It is a 1-based sample
 * number set by pointAtSample, and outside edit mode it keeps the table's current row in step. A
 * pick from the graph or from a table row puts a heart rate into the box of the checked threshold
 * and the sample number straight into the record. Edit mode unlocks the table; saving or deleting
 * rows goes through GravarTabela, which trims thresholds, recomputes the suggestion and is
 * followed by a redraw. Only Confirmar and Cancelar set m_closeAllowed, which lets the window
 * close.
 */
#include "endoftest/frmfclimiar.h"

#include "endoftest/thresholdrules.h"
#include "endoftest/thresholdtable.h"
#include "endoftest/thresholdwidgets.h"
#include "graphs/drawgraph.h"
#include "graphs/graphsetups.h"
#include "ui/centeronmain.h"
#include "ui/fonts.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The dialog's fixed size, set once all controls are laid out.
constexpr QSize ClientSize{920, 504};
constexpr QSize TableSize{329, 302};
// The graph bitmap is created at this size, the same size given to the widget that shows it.
constexpr QSize GraphSize{569, 302};
constexpr int TopPanelHeight = 50;
constexpr int TableStripHeight = 34;
constexpr int ObservationStripHeight = 44;

// Tooltip of the tip picture beside the heart-rate box in the table strip.
const QString pickHint = QStringLiteral(
    "Clique com o mouse sobre o gráfico para definir a Frequência Cardíaca do Limiar Anaeróbio\n"
    "Pelo teclado: Enter numa linha da tabela define a FC Limiar escolhida; no gráfico, as "
    "setas (e Page Up, Page Down, Home, End) movem o ponteiro e Enter define.");

// Shown when the graph is clicked while the table is in edit mode.
const QString editModePick =
    QStringLiteral("Para selecionar a FC Limiar os dados da Avaliação (tabela ao lado) "
                   "não devem estar em modo de Edição!\rSalve ou Cancele as Alterações");

// The picture is scaled into a size-by-size square, keeping its aspect ratio; an empty hint leaves
// the label without a tooltip.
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
    // ClickFocus keeps Tab from stopping here, while setFocus from a radio button or a failed
    // check still reaches the box.
    box->setFocusPolicy(Qt::ClickFocus);
    box->setFixedWidth(40);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// A strip of the dialog with its picture behind and its controls in one row.
std::pair<QWidget*, QHBoxLayout*> Strip(const char* picture, int height)
{
    // The panel draws the named picture behind the row, which gets 8-pixel side margins.
    auto* strip = new ui::PicturePanel(QLatin1String(picture));
    strip->setFixedHeight(height);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 2, 8, 2);
    return {strip, row};
}

} // namespace

TfrmFCLimiar::TfrmFCLimiar(TDados& dados, const TProtocolo& protocolo, int samplingPeriod, QWidget* parent)
    : QDialog(parent), m_dados(dados), m_protocolo(protocolo), m_samplingPeriod(samplingPeriod),
      m_graph(std::make_unique<TGrafico>()), m_table(new ThresholdTable(this))
{
    setObjectName(QStringLiteral("frmFCLimiar"));
    setWindowTitle(QStringLiteral("Frequência Cardíaca do Limiar Anaeróbio"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    ui::ApplyWindowLook(this);
    // Every control must exist before the steps below touch the buttons, the table and the graph.
    buildControls();
    setFixedSize(ClientSize);
    ui::InstallEnterMovesOn(this);

    // The order matters. The table is filled first so its first row is current. DesenharGrafico
    // draws the suggestion marks from m_suggestion, so suggest must run before it.
    PreencherTabela();
    suggest();
    DesenharGrafico();
    // The note is written back into the record only by confirmar.
    cpObs->setPlainText(m_dados.Observacao);
}

// Defined here, not in the header, because the header only forward-declares TGrafico, and
// unique_ptr needs the complete type to delete it.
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
    // Two header lines per column: the name, then the unit. The load unit comes from the protocol,
    // and Seq. has none.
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
    // Fixed widths for the first four columns; FC stretches over what remains of the fixed table
    // width.
    for (const auto& [column, width] : {std::pair{ThresholdTable::Seq, 54},
                                        {ThresholdTable::Carga, 58},
                                        {ThresholdTable::Inclinacao, 68},
                                        {ThresholdTable::VE, 58}})
        dbInfo->setColumnWidth(column, width);
    dbInfo->horizontalHeader()->setMinimumSectionSize(20);
    dbInfo->horizontalHeader()->setSectionResizeMode(ThresholdTable::FC, QHeaderView::Stretch);
    // The callback picks the current row only outside edit mode and reports whether it acted.
    new TableKeys(dbInfo, m_table, [this] {
        if (m_editMode)
            return false;
        pickFromRow();
        return true;
    });
    // In edit mode a double-click opens the cell editor instead, and pickFromRow returns without
    // picking.
    connect(dbInfo, &QTableView::doubleClicked, this, &TfrmFCLimiar::pickFromRow);

    imGfc = new GraphPicture(m_picture, GraphSize, this);
    imGfc->setObjectName(QStringLiteral("imGfc"));
    // The graph widget reports back through these callbacks: the pointer at pixel x, a click, a
    // key (true when it was used) and gaining the focus.
    imGfc->pointed = [this](int x) { pointAt(x); };
    imGfc->clicked = [this] { pickFromGraph(); };
    imGfc->keyed = [this](int key) { return movePointer(key); };
    imGfc->focused = [this] { pointerToTable(); };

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
    // Unlike the station's other windows, Enter here clicks the focused button, and elsewhere the
    // first one in the focus chain, as Qt's dialogs do.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    // Puts the table, the strip buttons and Sugerir into browse mode. It must run after the top
    // panel and strips exist, because it touches their buttons. m_suggestion is still empty here,
    // so Sugerir stays disabled until the constructor calls suggest.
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
    // Threshold 1 is chosen at start, so the first pick fills its box.
    rbFCLimiar1->setChecked(true);
    for (const auto& [radio, box] : {std::pair{rbFCLimiar1, cpFCLimiar1}, {rbFCLimiar2, cpFCLimiar2}}) {
        new BoxChoosesRadio(box, radio);
        // An init-capture is used because a structured binding cannot be captured directly before
        // C++20.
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
    // Only rbVE is connected. Switching to VE4 also unchecks rbVE, so each switch redraws exactly
    // once.
    connect(rbVE, &QRadioButton::toggled, this, &TfrmFCLimiar::DesenharGrafico);
    connect(cbExibirFC, &QCheckBox::toggled, this, &TfrmFCLimiar::DesenharGrafico);
    return panel;
}

QWidget* TfrmFCLimiar::buildTableStrip()
{
    auto [strip, row] = Strip("imFCLimiarLinha", TableStripHeight);
    btEditarTabela = MakeGlyphButton(QStringLiteral("Editar Tabela"),
                                     QStringLiteral("Permite editar os valores da Tabela..."),
                                     "btEditarTabela", "imDocumentEdit");
    btSalvarDados = MakeGlyphButton(QStringLiteral("Salvar"), QStringLiteral("Salva alterações na Tabela..."),
                                    "btSalvarDados", "imBtnDocumentSave");
    btCancelarDados =
        MakeGlyphButton(QStringLiteral("Cancelar"), QStringLiteral("Cancela alterações feitas na Tabela..."),
                        "btCancelarDados", "imDialogCancel");
    btExcluirRegistros =
        MakeGlyphButton(QStringLiteral("Excluir Registros"),
                        QStringLiteral("Exclui os últimos Registros a partir da linha selecionada..."),
                        "btExcluirRegistros", "imDocumentClose");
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
    // Shown until the pointer first lands on a sample.
    cpFCGrafico->setText(QStringLiteral("000"));
    // Display only: the box never takes the focus, even by a click.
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
    // Tab leaves the notes instead of typing a tab, which keeps keyboard navigation through the
    // dialog.
    cpObs->setTabChangesFocus(true);
    row->addWidget(cpObs);
    return strip;
}

// Overwrites both boxes; DetermineThresholdsAfterTest calls it after construction. The sample
// numbers in the record are left as they are.
void TfrmFCLimiar::PrefillProposed()
{
    cpFCLimiar1->setText(ProposedLimiar1Text(m_dados.FCMaxAtingida));
    cpFCLimiar2->setText(ProposedLimiar2Text(m_dados.FCMaxAtingida));
}

void TfrmFCLimiar::PrefillStored()
{
    // The stored FCLimiar1 goes to box 1 and FCLimiar to box 2.
    cpFCLimiar1->setText(QString::number(m_dados.FCLimiar1));
    cpFCLimiar2->setText(QString::number(m_dados.FCLimiar));
}

// Refilling from the record also drops unsaved edits, which is how cancelarDados discards them.
void TfrmFCLimiar::PreencherTabela()
{
    m_table->fill(m_dados, m_protocolo);
    if (m_table->rowCount() > 0)
        dbInfo->setCurrentIndex(m_table->index(0, 0));
}

void TfrmFCLimiar::GravarTabela()
{
    // The table goes into the record first, so NumAmostras below is the count after the edits.
    m_table->write(m_dados, m_protocolo);
    m_table->setLoadedRows(m_table->rowCount());
    // Thresholds whose sample lies past the remaining samples are cleared in the record, and their
    // boxes are emptied to match.
    const ClearedThresholds cleared = ClearThresholdsBeyond(m_dados, m_dados.NumAmostras);
    if (cleared.limiar1)
        cpFCLimiar1->clear();
    if (cleared.limiar2)
        cpFCLimiar2->clear();
    // The suggestion is recomputed for the new samples. There is no redraw here; callers follow
    // with DesenharGrafico.
    suggest();
}

void TfrmFCLimiar::DesenharGrafico()
{
    // The graph layout is rebuilt for the chosen curve and the FC option before drawing. This is
    // why the marks and the pointer are placed again afterwards from the new geometry.
    SetupThresholdGraph(*m_graph, rbVE4->isChecked(), cbExibirFC->isChecked());
    // A fresh white bitmap each time, so nothing from the previous curve remains.
    m_picture = WhiteBitmap(GraphSize);
    DrawGraph(m_picture, GraphMode::Live, m_dados, *m_graph, GraphOutput::Screen);
    showSuggestion();
    showPointer();
}

void TfrmFCLimiar::suggest()
{
    m_suggestion = SuggestThresholds(m_dados);
    // Disabled without a suggestion, and in edit mode, where the suggestion would not match the
    // edited samples.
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
        // Each mark gets the x of its sample and a label such as "LV1 <heart rate> bpm". Samples
        // that map to a negative x are not marked.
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
    // The marks span from the graph's top to the bottom of its plot area.
    imGfc->setMarks(marks, m_graph->geometry.top, m_graph->geometry.plotBottom);
}

void TfrmFCLimiar::pointAt(int x)
{
    // Turns the pixel into a sample and then follows the same path as the keyboard.
    pointAtSample(SampleUnderPointer(x, *m_graph, m_samplingPeriod));
}

bool TfrmFCLimiar::movePointer(int key)
{
    // PointerAfterKey decides the move within 1..NumAmostras. For keys it does not handle it
    // returns nothing, and false tells the widget the key was not used.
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
    imGfc->setPointer(GraphXOfSample(m_pointed, *m_graph, m_samplingPeriod));
}

void TfrmFCLimiar::pointAtSample(int n)
{
    m_pointed = n;
    showPointer();
    // The box shows the heart rate at sample n whether or not the table follows.
    cpFCGrafico->setText(QString::number(PointedHeartRate(m_dados, n)));
    // In edit mode the table's current cell is left alone so the cell being edited does not move.
    if (m_editMode || m_table->rowCount() == 0)
        return;
    // Sample n maps to row n - 1, clamped to the table. For example, n = 0 gives row 0, and n = 40
    // with 30 rows gives row 29. The current column is kept.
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
    // The checked radio button decides which threshold receives the pick.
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
    // Fills both thresholds whatever radio is checked, each with the heart rate at its suggested
    // sample.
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
    // Takes the heart rate last shown for the pointer and the sample from the table's current row,
    // which pointAtSample keeps in step outside edit mode. Without a current row the sample is 0.
    pick(cpFCGrafico->text(), current.isValid() ? current.row() + 1 : 0);
}

void TfrmFCLimiar::pickFromRow()
{
    const QModelIndex current = dbInfo->currentIndex();
    if (m_editMode || !current.isValid())
        return;
    // Reads the FC column of the current row, whichever cell is current, and gives sample row + 1.
    pick(m_table->index(current.row(), ThresholdTable::FC).data().toString(), current.row() + 1);
}

void TfrmFCLimiar::setEditMode(bool on)
{
    m_editMode = on;
    m_table->setEditable(on);
    dbInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    // Browsing selects whole rows; editing selects single cells and opens an editor on a
    // double-click, on any key or on a click in a selected cell.
    dbInfo->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    dbInfo->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                               : QAbstractItemView::NoEditTriggers);
    // Editar Tabela trades places with Salvar and Cancelar, and row deletion is only possible
    // while editing.
    btEditarTabela->setVisible(!on);
    btSalvarDados->setVisible(on);
    btCancelarDados->setVisible(on);
    btExcluirRegistros->setEnabled(on);
    // The suggestion belongs to the samples as saved, not to the edits under way.
    btSugerir->setEnabled(m_suggestion && !on);
    // The selection made under the other selection behavior is dropped, while the current cell is
    // kept.
    const QModelIndex current = dbInfo->currentIndex();
    dbInfo->clearSelection();
    if (current.isValid())
        dbInfo->setCurrentIndex(current);
}

void TfrmFCLimiar::commitOpenEditor()
{
    // As when the table loses the focus to a button: a cell being typed in keeps what was typed.
    if (QWidget* editor = dbInfo->indexWidget(dbInfo->currentIndex())) {
        // Commit comes before close so the typed value reaches the model before the editor goes
        // away.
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
    // The samples may have changed, so the graph, marks and pointer are redrawn; then the first
    // row becomes current again.
    DesenharGrafico();
    if (m_table->rowCount() > 0)
        dbInfo->setCurrentIndex(m_table->index(0, 0));
}

void TfrmFCLimiar::salvarDados()
{
    // Done before the question, so a value still being typed is part of what gets saved. Answering
    // No keeps edit mode and the edits.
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
    // Refilling from the record drops every edit made since Editar Tabela.
    PreencherTabela();
    leaveEditMode();
}

void TfrmFCLimiar::excluirRegistros()
{
    commitOpenEditor();
    const QModelIndex current = dbInfo->currentIndex();
    // Removes the current row and every row after it, only with rows present, a Yes and a current
    // cell. Edit mode stays on afterwards.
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
    // Saving asks its own question; the check below runs whatever the answer was.
    if (m_editMode)
        salvarDados();
    bool anyZero = false;
    // Stops at the first row whose heart rate is 0; the flag is passed to CheckThresholds.
    for (int r = 0; r < m_table->rowCount() && !anyZero; ++r)
        anyZero = m_table->row(r).fc == 0;
    const ThresholdCheck check = CheckThresholds(cpFCLimiar1->text(), cpFCLimiar2->text(), anyZero);
    // Every error is shown in turn, and the focus then goes to the box the check names.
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
    // The box texts become the record's thresholds only here, narrowed to qint16.
    m_dados.FCLimiar1 = static_cast<qint16>(ThresholdValue(cpFCLimiar1->text()));
    m_dados.FCLimiar = static_cast<qint16>(ThresholdValue(cpFCLimiar2->text()));
    m_dados.Observacao = cpObs->toPlainText();
    // Set before accept so the window is allowed to close.
    m_closeAllowed = true;
    accept();
}

void TfrmFCLimiar::cancelar()
{
    // The question passes MessageButton::No as an extra argument, unlike the other questions in
    // the dialog.
    if (!ui::AskYesNo(QStringLiteral("Cancelar Avaliação?"), ui::MessageIcon::Question, this,
                      ui::MessageButton::No))
        return;
    m_closeAllowed = true;
    // Calls the base reject directly, bypassing the override below.
    QDialog::reject();
}

void TfrmFCLimiar::reject()
{
    // Escape and any other reject leave the dialog open until Confirmar or Cancelar sets the flag.
    if (m_closeAllowed)
        QDialog::reject();
}

void TfrmFCLimiar::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open when its close button is used.
    if (m_closeAllowed)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

bool DetermineThresholdsAfterTest(TDados& dados, const TProtocolo& protocolo, int samplingPeriod,
                                  QWidget* parent)
{
    // The dialog changes dados in place while it runs, through table saves and picked sample
    // numbers, whether or not it ends accepted.
    TfrmFCLimiar dialog(dados, protocolo, samplingPeriod, parent);
    dialog.PrefillProposed();
    ui::CenterOnMain(&dialog);
    return dialog.exec() == QDialog::Accepted;
}
